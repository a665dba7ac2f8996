// The per-view and per-pass constant buffers of the drawing and
// post-processing programs.
#ifndef VL_VIEW_RECORDS_HLSLI
#define VL_VIEW_RECORDS_HLSLI

// 1552 bytes; the drawing programs read it by byte offset.
cbuffer ViewConstantsBuffer : register(b1) {
    float4 g_view[97];
};

// A program that binds something else at b2 defines VL_OWN_B2.
#ifndef VL_OWN_B2
cbuffer PassConstantsBuffer : register(b2) {
    int4 g_passI0;
    int4 g_passI1;
    float4 g_passF0;
    float4 g_passF1;
};
#endif

#endif
