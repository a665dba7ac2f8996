#pragma once
// Resource identifiers shared by the resource script and the code.

#define VL_IDI_APP 100
// Windows shows string 1 of a screensaver as its name.
#define VL_IDS_SAVER_NAME 1
