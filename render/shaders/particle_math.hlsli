// Randomness and small vector helpers shared by the particle programs. The
// hash chains match the processor simulation's step for step, so a request
// yields the same particles on either side.
#ifndef VL_PARTICLE_MATH_HLSLI
#define VL_PARTICLE_MATH_HLSLI

static const float kTwoPi = 6.28318531;
static const float kGoldenAngle = 2.3999631;
static const float kNeverEffectTime = 10000.0;

uint PcgHash(uint x) {
    uint s = x * 747796405u + 2891336453u;
    uint w = (s ^ (s >> ((s >> 28) + 4u))) * 277803737u;
    return w ^ (w >> 22);
}

uint U24(uint h) { return h >> 8; }
float hashUnit(uint h) { return float(U24(h)) * 5.9604645e-8; } // 2^-24

uint chainStart(uint index, uint multiplier, uint offset, uint seed) {
    uint x = index * multiplier + offset;
    uint y = (x ^ (x >> ((x >> 28) + 4u))) * 277803737u;
    return PcgHash((y ^ (y >> 22)) ^ seed);
}

float nextUnit(inout uint state) {
    state = PcgHash(state);
    return hashUnit(state);
}

uint nextHash(inout uint state) {
    state = PcgHash(state);
    return state;
}

float chainGaussian(uint a, uint b, uint c) {
    return float(U24(a) + U24(b) + U24(c)) * 1.1920929e-7 - 3.0; // 2^-23
}

float hashGaussian(inout uint state) {
    uint h1 = PcgHash(state);
    uint h2 = PcgHash(h1);
    uint h3 = PcgHash(h2);
    state = h3;
    return chainGaussian(h1, h2, h3);
}

float3 unitVectorFromBits(uint zBits, uint phiBits) {
    float z = 1.0 - float(U24(zBits)) * 1.1920929e-7;
    float phi = float(U24(phiBits)) * 3.7450704e-7;
    float r = sqrt(max(0.0, 1.0 - z * z));
    return float3(r * cos(phi), r * sin(phi), z);
}

float3 hashUnitVector(inout uint state) {
    uint h1 = PcgHash(state);
    uint h2 = PcgHash(h1);
    state = h2;
    return unitVectorFromBits(h1, h2);
}

float valueNoise1d(float x, uint seed) {
    float cell = floor(x);
    float f = x - cell;
    uint i = abs(cell) < 2147483648.0 ? uint(int(cell)) : 0u;
    float a = float(U24(PcgHash(seed ^ i))) * 1.1920929e-7 - 1.0;
    float b = float(U24(PcgHash(seed ^ (i + 1u)))) * 1.1920929e-7 - 1.0;
    return a + (b - a) * (f * f) * (3.0 - 2.0 * f);
}

// The zero vector stays zero rather than becoming NaN.
float3 safeNormalize(float3 v) {
    float len = length(v);
    return len > 0.0 ? v * (1.0 / len) : v;
}

void orthonormalBasis(float3 axis, out float3 t1, out float3 t2) {
    float s = axis.z >= 0.0 ? 1.0 : -1.0;
    float k = -1.0 / (s + axis.z);
    float m = axis.x * axis.y * k;
    t1 = float3(1.0 + s * axis.x * axis.x * k, s * m, -s * axis.x);
    t2 = float3(m, s + axis.y * axis.y * k, -axis.y);
}

uint packHalf2(float low, float high) { return f32tof16(low) | (f32tof16(high) << 16); }
float lowHalf(uint word) { return f16tof32(word & 0xFFFFu); }
float highHalf(uint word) { return f16tof32(word >> 16); }

float3 positionOf(Particle p) { return float3(p.px, p.py, p.pz); }
float3 velocityOf(Particle p) { return float3(p.vx, p.vy, p.vz); }
void setPosition(inout Particle p, float3 v) { p.px = v.x; p.py = v.y; p.pz = v.z; }
void setVelocity(inout Particle p, float3 v) { p.vx = v.x; p.vy = v.y; p.vz = v.z; }

#endif
