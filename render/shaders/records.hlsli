// Records shared by the particle programs. Every record is declared as
// scalars so that the compiler keeps the packed C++ layouts (a float3 after
// an 8-byte boundary would otherwise be moved to the next 16 bytes).
#ifndef VL_RECORDS_HLSLI
#define VL_RECORDS_HLSLI

cbuffer SimConstantsBuffer : register(b0) {
    float g_dt;
    float g_time;
    uint g_frame;
    float g_secondaryRateScale;
    float g_gravityX, g_gravityY, g_gravityZ;
    float g_smokeAmount;
    float g_windX, g_windY, g_windZ;
    float g_windStrength;
    uint g_sparkCapacity;
    uint g_smokeCapacity;
    uint g_sparkRequestCount;
    uint g_sparkEmitThreads;
    uint g_smokeRequestCount;
    uint g_smokeEmitThreads;
    uint g_sparkRequestCapacity;
    uint g_smokeRequestCapacity;
    uint g_sparkInCounter;
    uint g_sparkOutCounter;
    uint g_smokeInCounter;
    uint g_smokeOutCounter;
    float g_trailRateScale;
    float g_reserved0;
    float g_reserved1;
    uint g_effectSwitches;
};

struct Particle {
    float px, py, pz;
    float age;
    float vx, vy, vz;
    float lifetime;
    uint flags;
    uint seed;
    uint carryAndBrightness;
    uint effectAndSize;
};

struct SmokeParticle {
    float px, py, pz;
    float age;
    float vx, vy, vz;
    float lifetime;
    float size;
    float growth;
    float density;
    uint seed;
};

struct Burst {
    float colourR, colourG, colourB;
    float brightness;
    float changeR, changeG, changeB;
    float changeTime;
    float trailR, trailG, trailB;
    float trailBrightness;
    float drag;
    float lifetime;
    float lifetimeSpread;
    float size;
    float trailRate;
    float sparkLifetime;
    float sparkDrag;
    float trailSpeed;
    float flicker;
    float strobeRate;
    float effectTime;
    float childSpeed;
    uint flags;
    uint childCount;
    float gravityScale;
    float windScale;
    float smokeRate;
    float trailDensity;
    float fadeIn;
    float glitterDelay;
    float wobble;
    float trailInherit;
    float secondaryR, secondaryG, secondaryB;
    float secondaryBrightness;
    float secondaryLifetime;
    float secondaryDrag;
    float secondarySize;
    float flashBrightness;
    float glitterLifetime;
    uint reserved;
};

struct Emitter {
    float px, py, pz;
    uint slotAndKind;
    float dx, dy, dz;
    int pattern;
    float vx, vy, vz;
    float speed;
    float speedSpread;
    float patternParam;
    uint count;
    uint firstIndex;
    uint seed;
    float lifetimeBase;
    float sizeFactor;
    float jitterRadius;
    float ageSpread;
    float effectSpread;
    float brightnessFactor;
    uint reserved;
};

struct SmokeEmitter {
    float px, py, pz;
    uint count;
    float vx, vy, vz;
    float velocitySpread;
    float size;
    float growth;
    float density;
    float lifetime;
    uint firstIndex;
    uint seed;
    float radius;
    float reserved;
};

// One visible spark as its drawing needs it, prepared once per spark and
// output: the streak's tail in target pixels, its unit direction, its length
// and the quad's half-width in pixels, the Gaussian factor 0.5 / sigma^2 and
// the colour with every weight applied.
struct PreparedSpark {
    float tailX, tailY;
    float directionX, directionY;
    float length;
    float halfWidth;
    float falloff;
    float r, g, b;
};

// One smoke puff as its drawing needs it, prepared once per puff and
// output: the square's centre and half-size in target pixels, the light
// colour, the opacity, the noise texture offset, the age and the cosine and
// sine of the noise's rotation.
struct PreparedPuff {
    float centreX, centreY;
    float radius;
    float r, g, b;
    float opacity;
    float textureOffset;
    float age;
    float turnCos, turnSin;
};

// Counter block words, as byte offsets.
static const uint kFreeSparks = 8;
static const uint kSparkRequests = 12;
static const uint kSparkDropped = 16;
static const uint kFreeSmoke = 28;
static const uint kSmokeRequests = 32;
static const uint kSmokeDropped = 36;
static const uint kSparkRequestsTaken = 40;

#endif
