#pragma once
// Resource identifiers shared by the resource script and the code.

#define VL_IDI_APP 100
// Windows shows string 1 of a screensaver as its name.
#define VL_IDS_SAVER_NAME 1

// The sky catalogues (RCDATA), read by sky/data_blob.cpp.
#define VL_IDR_STARS 110
#define VL_IDR_CONSTELLATIONS 111
#define VL_IDR_MESSIER 112
