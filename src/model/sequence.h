// Knot sequence files: many knots in one file, shown one after another.
#pragma once

// 1 when the open sequence's reader met the end of its file or an error.
int sequence_is_ended();
