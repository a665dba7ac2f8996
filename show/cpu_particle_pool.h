#pragma once
// The sparks and smoke puffs simulated on the processor. Simple sparks (fly,
// drag, fall) live in columns and are stepped by the spark kernel in parallel
// loops; sparks with effects live as whole records and are stepped by
// updateStar in chunks of 4096, whose children are merged in chunk order, so
// the outcome never depends on thread timing. Owned by the engine; every
// member is called from the engine's frame thread, which also takes part in
// the loops.

#include "show/aligned_allocator.h"
#include "show/particle_records.h"
#include "show/show_records.h"
#include "show/sim_constants.h"
#include "show/spark_emitter.h"
#include "show/spark_kernels.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vl {

struct WorkerPoolHandle;

// The children and survivors of one chunk of effect sparks during a step.
struct EffectChunk {
    std::vector<Particle> survivors;
    std::vector<Particle> newSparks;
    std::vector<SmokeParticle> newSmoke;
};

class CpuParticlePool {
  public:
    static constexpr uint32_t kEmitterTableSize = 65536;
    static constexpr uint32_t kEffectChunk = 4096;
    static constexpr uint32_t kColumnGrain = 32768;

    CpuParticlePool(uint32_t sparkCapacity, uint32_t smokeCapacity, SparkKernel kernel = sparkKernel());
    CpuParticlePool(const CpuParticlePool&) = delete;
    CpuParticlePool& operator=(const CpuParticlePool&) = delete;

    // Ends every spark and smoke puff and zeroes the emitter table, as a new
    // pool would be, keeping the memory the columns and lists hold.
    void clear();

    // Stores an emitter descriptor; a slot outside the table is ignored.
    void uploadEmitter(uint32_t slot, const Burst& burst);
    const Burst& emitter(uint32_t slot) const { return emitters_[slot & 0xFFFFu]; }

    // Appends one simple spark to the columns, or counts it as dropped.
    void addParticles(const Particle& record);
    // A new spark of any kind: simple ones to the columns, the rest to the effect sparks.
    void addSpark(const Particle& record);
    // Every star of a spark request, built from its slot's descriptor.
    void addSparkRequest(const Emitter& request);
    // Puff `index` of a smoke request, or a drop when the smoke is full.
    void addSmoke(const SmokeEmitter& request, uint32_t index);
    void addSmokeRequest(const SmokeEmitter& request);

    // One step of every particle; `pool` may be null (everything on this thread).
    void simulate(const SimConstants& constants, WorkerPoolHandle* pool);
    // Effect sparks, then every live column spark, as upload records.
    void compactParticles(std::vector<Particle>& upload, WorkerPoolHandle* pool) const;

    uint32_t sparkCapacity() const { return sparkCapacity_; }
    uint32_t smokeCapacity() const { return smokeCapacity_; }
    SparkKernel kernel() const { return kernel_; }
    uint64_t columnCount() const { return columnCount_; }
    const std::vector<Particle>& effectSparks() const { return effectSparks_; }
    const std::vector<SmokeParticle>& smoke() const { return smoke_; }
    uint32_t dropped() const { return dropped_; }
    // Sparks taken on since the pool was made (requests and children alike).
    uint64_t sparksAdded() const { return sparksAdded_; }
    double lastStepMs() const { return lastStepMs_; }

  private:
    // Float columns in the kernel's order, then the record's last four words.
    enum Column : size_t {
        kPositionX,
        kPositionY,
        kPositionZ,
        kVelocityX,
        kVelocityY,
        kVelocityZ,
        kAge,
        kLifetime,
        kDrag,
        kWindCoupling,
        kGravityScale,
        kFloatColumns
    };
    enum Word : size_t { kFlags, kSeed, kCarry, kEffect, kWordColumns };
    using FloatColumn = std::vector<float, AlignedAllocator<float, 64>>;
    using WordColumn = std::vector<uint32_t, AlignedAllocator<uint32_t, 64>>;

    struct AlignedDelete {
        void operator()(Burst* p) const;
    };

    bool sparksFull() const;
    void growColumns();
    SparkArrays columnArrays();
    void stepColumns(const SimConstants& c, WorkerPoolHandle* pool);
    void removeDeadColumns();
    void stepEffectSparks(const SimConstants& c, WorkerPoolHandle* pool);
    void stepChunk(size_t chunk, const SimConstants& c);
    void mergeChunks();
    void addChunkSmoke();
    void stepSmoke(const SimConstants& c);
    void writeRecords(Particle* out, uint64_t first, uint64_t end) const;

    uint32_t sparkCapacity_;
    uint32_t smokeCapacity_;
    SparkKernel kernel_;
    std::unique_ptr<Burst[], AlignedDelete> emitters_;
    std::vector<Particle> effectSparks_;
    std::vector<Particle> nextEffectSparks_;
    std::array<FloatColumn, kFloatColumns> floats_;
    std::array<WordColumn, kWordColumns> words_;
    uint64_t columnCount_ = 0;
    std::vector<SmokeParticle> smoke_;
    uint32_t dropped_ = 0;
    uint64_t sparksAdded_ = 0;
    double lastStepMs_ = 0;
    std::vector<EffectChunk> chunks_; // kept between steps for their capacity
    size_t stepChunks_ = 0;           // chunks of the current step
    std::vector<uint32_t> survivors_; // column indices kept by the current step
};

} // namespace vl
