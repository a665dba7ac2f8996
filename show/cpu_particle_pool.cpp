/*
 * Steps sparks and smoke puffs on the CPU, keeping plain moving sparks as one array per field and
 * the others as whole records. New particles enter through the request methods, which read the
 * descriptor table, so a slot's descriptor has to be uploaded before its sparks are added. A step
 * advances the columns, closes their gaps, runs the effect sparks chunk by chunk and then merges
 * their children. Both spark stores share one capacity, and a spark or puff that finds no room is
 * counted in dropped_. compactParticles joins the two stores again for upload.
 */
#include "show/cpu_particle_pool.h"

#include "show/particle_loops.h"
#include "show/smoke.h"
#include "show/star_spawn.h"
#include "show/star_update.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace vl {
namespace {

// Used for both the allocation and the release of the emitter table; the two must name the same
// alignment.
constexpr size_t kEmitterAlignment = 32;
constexpr size_t kInitialEffectSparks = 16384;
constexpr uint64_t kMinColumnSize = 65536;
// The kernel loop runs over groups of 8 sparks, so every piece but the last
// starts and ends on a group boundary: each spark then takes the same kernel
// path (vector lanes or the portable tail) however the range was split.
constexpr uint32_t kLanes = 8;

} // namespace

// Memory from the aligned operator new[] has to go back through the aligned operator delete[]. No
// Burst destructor runs, which fits a table that is filled by memset.
void CpuParticlePool::AlignedDelete::operator()(Burst* p) const {
    ::operator delete[](p, std::align_val_t{kEmitterAlignment});
}

CpuParticlePool::CpuParticlePool(uint32_t sparkCapacity, uint32_t smokeCapacity, SparkKernel kernel)
    : sparkCapacity_(sparkCapacity), smokeCapacity_(smokeCapacity), kernel_(kernel) {
    // The zeroed table means a slot that was never uploaded reads as an all-zero descriptor rather
    // than as uninitialised memory.
    void* table = ::operator new[](sizeof(Burst) * kEmitterTableSize, std::align_val_t{kEmitterAlignment});
    std::memset(table, 0, sizeof(Burst) * kEmitterTableSize);
    emitters_.reset(static_cast<Burst*>(table));
    effectSparks_.reserve(kInitialEffectSparks);
}

// Setting columnCount_ to 0 is enough to end the column sparks: the arrays keep their size and old
// values, and nothing reads past the count. sparksAdded_ runs on, since it counts over the life of
// the pool.
void CpuParticlePool::clear() {
    std::memset(static_cast<void*>(emitters_.get()), 0, sizeof(Burst) * kEmitterTableSize);
    effectSparks_.clear();
    nextEffectSparks_.clear();
    columnCount_ = 0;
    smoke_.clear();
    dropped_ = 0;
}

void CpuParticlePool::uploadEmitter(uint32_t slot, const Burst& burst) {
    if (slot < kEmitterTableSize) {
        emitters_[slot] = burst;
    }
}

// Column and effect sparks draw on the same budget, so many of one kind leave less room for the
// other.
bool CpuParticlePool::sparksFull() const {
    return columnCount_ + effectSparks_.size() >= sparkCapacity_;
}

// All columns grow together, so the size of floats_[0] stands for every one of them. The sizes run
// 65536, 131072, 262144 and so on. Growing can move the storage, so pointers from columnArrays
// must not be kept across an added spark.
void CpuParticlePool::growColumns() {
    const uint64_t size = std::max<uint64_t>(2 * floats_[0].size(), kMinColumnSize);
    for (FloatColumn& column : floats_) {
        column.resize(size);
    }
    for (WordColumn& column : words_) {
        column.resize(size);
    }
}

void CpuParticlePool::addParticles(const Particle& r) {
    if (sparksFull()) {
        ++dropped_;
        return;
    }
    if (columnCount_ == floats_[0].size()) {
        growColumns();
    }
    const uint64_t i = columnCount_++;
    ++sparksAdded_;
    // Drag and gravity scale are copied from the descriptor at birth, so a later upload to the
    // same slot leaves simple sparks in flight unchanged. Effect sparks instead look their
    // descriptor up again in each step.
    const Burst& e = emitter(sparkSlotOf(r.flags));
    floats_[kPositionX][i] = r.position[0];
    floats_[kPositionY][i] = r.position[1];
    floats_[kPositionZ][i] = r.position[2];
    floats_[kVelocityX][i] = r.velocity[0];
    floats_[kVelocityY][i] = r.velocity[1];
    floats_[kVelocityZ][i] = r.velocity[2];
    floats_[kAge][i] = r.age;
    floats_[kLifetime][i] = r.lifetime;
    floats_[kDrag][i] = e.sparkDrag;
    floats_[kWindCoupling][i] = 1.0f;
    floats_[kGravityScale][i] = e.gravityScale;
    words_[kFlags][i] = r.flags;
    words_[kSeed][i] = r.seed;
    words_[kCarry][i] = r.carryAndBrightness;
    words_[kEffect][i] = r.effectAndSize;
}

// Simple sparks go on to addParticles, which makes its own capacity check and counts; counting
// here as well would count them twice.
void CpuParticlePool::addSpark(const Particle& r) {
    if (sparkKindOf(r.flags) == kSparkSimple) {
        addParticles(r);
    } else if (sparksFull()) {
        ++dropped_;
    } else {
        effectSparks_.push_back(r);
        ++sparksAdded_;
    }
}

void CpuParticlePool::addSparkRequest(const Emitter& request) {
    const Burst& e = emitter(sparkSlotOf(request.slotAndKind));
    // A full pool does not end the loop: every star that is refused still adds one to dropped_.
    for (uint32_t i = 0; i < request.count; ++i) {
        addSpark(makeSparkParticle(request, i, e));
    }
}

void CpuParticlePool::addSmoke(const SmokeEmitter& request, uint32_t index) {
    if (smoke_.size() < smokeCapacity_) {
        smoke_.push_back(makeSmokeParticle(request, index));
    } else {
        ++dropped_;
    }
}

void CpuParticlePool::addSmokeRequest(const SmokeEmitter& request) {
    for (uint32_t i = 0; i < request.count; ++i) {
        addSmoke(request, i);
    }
}

SparkArrays CpuParticlePool::columnArrays() {
    return {floats_[kPositionX].data(),    floats_[kPositionY].data(),   floats_[kPositionZ].data(),
            floats_[kVelocityX].data(),    floats_[kVelocityY].data(),   floats_[kVelocityZ].data(),
            floats_[kAge].data(),          floats_[kLifetime].data(),    floats_[kDrag].data(),
            floats_[kWindCoupling].data(), floats_[kGravityScale].data()};
}

// Small counts run in one kernel call on this thread, as do all counts when there is no pool.
// Larger ones are split in units of 8 sparks: 40001 sparks make 5001 groups, handed out with a
// grain of 4096 groups, which is 32768 sparks.
void CpuParticlePool::stepColumns(const SimConstants& c, WorkerPoolHandle* pool) {
    const uint64_t n = columnCount_;
    if (n == 0) {
        return;
    }
    const SparkArrays arrays = columnArrays();
    const SparkKernelParams params{c.dt, c.gravity.y, c.wind.x, c.wind.y, c.wind.z};
    if (pool == nullptr || n <= kColumnGrain) {
        integrateSparks(kernel_, arrays, n, params);
        return;
    }
    const auto body = [&](uint32_t firstGroup, uint32_t endGroup) {
        const uint64_t first = uint64_t{firstGroup} * kLanes;
        // The last group may be partly filled, so its end is cut to the live count: with 40001
        // sparks, group 5001 would end at 40008. The product is taken in 64 bits so that it cannot
        // wrap.
        const uint64_t end = std::min(uint64_t{endGroup} * kLanes, n);
        integrateSparks(kernel_, offsetSparkArrays(arrays, first), end - first, params);
    };
    const auto groups = static_cast<uint32_t>((n + kLanes - 1) / kLanes);
    runPieces(*pool, 0, groups, kColumnGrain / kLanes, body);
}

// Moves the live sparks down over the dead ones, order kept. The survivors'
// indices are listed once, then each column is moved in its own pass, so every
// pass reads and writes one stream.
void CpuParticlePool::removeDeadColumns() {
    const float* age = floats_[kAge].data();
    const float* lifetime = floats_[kLifetime].data();
    const uint64_t n = columnCount_;
    uint64_t firstDead = 0;
    // The leading run of live sparks is already in place and is skipped, so a step without deaths
    // copies nothing. A spark whose age equals its lifetime is dead.
    while (firstDead < n && lifetime[firstDead] > age[firstDead]) {
        ++firstDead;
    }
    if (firstDead == n) {
        return;
    }
    survivors_.clear();
    for (uint64_t i = firstDead + 1; i < n; ++i) {
        if (lifetime[i] > age[i]) {
            survivors_.push_back(static_cast<uint32_t>(i));
        }
    }
    // Copying forward within one column is sound because the write position never passes the read
    // position. With five sparks of which 1 and 3 are dead, firstDead is 1, the survivors are 2
    // and 4, they move to 1 and 2, and the count becomes 3.
    const auto compact = [this, firstDead](auto& column) {
        auto* out = column.data() + firstDead;
        for (const uint32_t i : survivors_) {
            *out++ = column[i];
        }
    };
    for (FloatColumn& column : floats_) {
        compact(column);
    }
    for (WordColumn& column : words_) {
        compact(column);
    }
    columnCount_ = firstDead + survivors_.size();
}

// Reads the shared spark list and descriptors but writes only to its own chunk, so chunks can run
// at the same time without locks. Children are collected here and not added to the pool, because
// that would change the lists other chunks are reading.
void CpuParticlePool::stepChunk(size_t index, const SimConstants& c) {
    EffectChunk& chunk = chunks_[index];
    const size_t first = index * kEffectChunk;
    const size_t end = std::min(first + kEffectChunk, effectSparks_.size());
    chunk.survivors.clear();
    chunk.newSparks.clear();
    chunk.newSmoke.clear();
    chunk.survivors.reserve(end - first);
    setStarOutputs(&chunk.newSparks, &chunk.newSmoke);
    for (size_t i = first; i < end; ++i) {
        // The update works on a copy, and the old record stays as it was; survivors replace the
        // whole list in mergeChunks.
        Particle spark = effectSparks_[i];
        if (updateStar(spark, emitter(sparkSlotOf(spark.flags)), c)) {
            chunk.survivors.push_back(spark);
        }
    }
    setStarOutputs(nullptr, nullptr);
}

void CpuParticlePool::stepEffectSparks(const SimConstants& c, WorkerPoolHandle* pool) {
    const size_t m = effectSparks_.size();
    // Rounds up: 10000 sparks make 3 chunks, the last with 1808. chunks_ never shrinks, so entries
    // from stepChunks_ onwards may hold results of an earlier step and must not be read.
    stepChunks_ = (m + kEffectChunk - 1) / kEffectChunk;
    if (chunks_.size() < stepChunks_) {
        chunks_.resize(stepChunks_);
    }
    if (pool != nullptr && stepChunks_ >= 2) {
        const auto body = [&](uint32_t first, uint32_t end) {
            for (uint32_t i = first; i < end; ++i) {
                stepChunk(i, c);
            }
        };
        runPieces(*pool, 0, static_cast<uint32_t>(stepChunks_), 1, body);
    } else {
        for (size_t i = 0; i < stepChunks_; ++i) {
            stepChunk(i, c);
        }
    }
}

// Needs every chunk to be finished. Survivors are swapped in before any child is added, so the
// capacity check counts the sparks that outlived this step and not those that just died. Children
// are refused in chunk order once the pool is full.
void CpuParticlePool::mergeChunks() {
    nextEffectSparks_.clear();
    for (size_t i = 0; i < stepChunks_; ++i) {
        nextEffectSparks_.insert(nextEffectSparks_.end(), chunks_[i].survivors.begin(),
                                 chunks_[i].survivors.end());
    }
    effectSparks_.swap(nextEffectSparks_);
    for (size_t i = 0; i < stepChunks_; ++i) {
        for (const Particle& child : chunks_[i].newSparks) {
            addSpark(child);
        }
    }
}

void CpuParticlePool::addChunkSmoke() {
    for (size_t i = 0; i < stepChunks_; ++i) {
        for (const SmokeParticle& puff : chunks_[i].newSmoke) {
            // A puff that finds the smoke full is refused like any other.
            if (smoke_.size() < smokeCapacity_) {
                smoke_.push_back(puff);
            } else {
                ++dropped_;
            }
        }
    }
}

// Compacts in place with order kept: j never runs ahead of i, so no unread puff is overwritten.
void CpuParticlePool::stepSmoke(const SimConstants& c) {
    size_t j = 0;
    for (size_t i = 0; i < smoke_.size(); ++i) {
        SmokeParticle puff = smoke_[i];
        if (advanceSmoke(puff, c)) {
            smoke_[j++] = puff;
        }
    }
    smoke_.resize(j);
}

// The order matters. Dead columns are removed before children are appended, which frees their
// room, and children join only after both spark stores have stepped, so they are first advanced in
// the next step. New smoke likewise follows stepSmoke.
void CpuParticlePool::simulate(const SimConstants& c, WorkerPoolHandle* pool) {
    const auto start = std::chrono::steady_clock::now();
    stepColumns(c, pool);
    removeDeadColumns();
    stepEffectSparks(c, pool);
    mergeChunks();
    stepSmoke(c);
    addChunkSmoke();
    lastStepMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Record i is written from column index i, so pieces with separate ranges touch separate records
// and can run in parallel.
void CpuParticlePool::writeRecords(Particle* out, uint64_t first, uint64_t end) const {
    for (uint64_t i = first; i < end; ++i) {
        Particle& p = out[i];
        p.position[0] = floats_[kPositionX][i];
        p.position[1] = floats_[kPositionY][i];
        p.position[2] = floats_[kPositionZ][i];
        p.age = floats_[kAge][i];
        p.velocity[0] = floats_[kVelocityX][i];
        p.velocity[1] = floats_[kVelocityY][i];
        p.velocity[2] = floats_[kVelocityZ][i];
        p.lifetime = floats_[kLifetime][i];
        p.flags = words_[kFlags][i];
        p.seed = words_[kSeed][i];
        p.carryAndBrightness = words_[kCarry][i];
        p.effectAndSize = words_[kEffect][i];
    }
}

void CpuParticlePool::compactParticles(std::vector<Particle>& upload, WorkerPoolHandle* pool) const {
    const size_t effects = effectSparks_.size();
    // The full size is set before the data pointer is taken, as a later resize could move the
    // buffer under the writing threads.
    upload.resize(effects + columnCount_);
    std::copy(effectSparks_.begin(), effectSparks_.end(), upload.begin());
    Particle* columns = upload.data() + effects;
    if (pool == nullptr || columnCount_ <= kColumnGrain) {
        writeRecords(columns, 0, columnCount_);
        return;
    }
    const auto body = [&](uint32_t first, uint32_t end) { writeRecords(columns, first, end); };
    runPieces(*pool, 0, static_cast<uint32_t>(columnCount_), kColumnGrain, body);
}

} // namespace vl
