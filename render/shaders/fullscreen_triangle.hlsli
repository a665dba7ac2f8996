// One triangle that covers the target: vertex v (0, 1, 2) of a draw of three.
#ifndef VL_FULLSCREEN_TRIANGLE_HLSLI
#define VL_FULLSCREEN_TRIANGLE_HLSLI

float4 fullscreenTriangle(uint v) {
    return float4(float((v << 1) & 2u) * 2.0 - 1.0, 1.0 - float(v & 2u) * 2.0, 0.0, 1.0);
}

#endif
