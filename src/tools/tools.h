// Specialist modelling tools: the tangle tool, the Celtic designer, the
// four-dimensional knots and the DNA models.
#pragma once
