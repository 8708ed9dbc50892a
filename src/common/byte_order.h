// Byte order of the machine.
#pragma once

// 1 on a little-endian processor, where packed pixels lie red, green,
// blue, alpha in memory.
int running_on_intel();
