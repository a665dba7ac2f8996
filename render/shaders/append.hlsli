// Reserving entries of a list whose count is a word of the counter block
// (`counters` must be declared first). With VL_WAVE the lanes of a wave that
// append share one atomic addition; otherwise each appending thread does its
// own. The returned position is meaningful only where `appends` is true.
#ifndef VL_APPEND_HLSLI
#define VL_APPEND_HLSLI

uint reserveEntry(uint counterByteOffset, bool appends) {
#if VL_WAVE
    uint total = WaveActiveCountBits(appends);
    uint base = 0;
    if (WaveIsFirstLane() && total > 0) {
        counters.InterlockedAdd(counterByteOffset, total, base);
    }
    base = WaveReadLaneFirst(base);
    return base + WavePrefixCountBits(appends);
#else
    uint base = 0;
    if (appends) {
        counters.InterlockedAdd(counterByteOffset, 1u, base);
    }
    return base;
#endif
}

// Takes a slot from a free-list stack whose size is the counter word at
// `freeOffset`; when none is left the take is undone and `droppedOffset`
// counts the loss. False when no slot was had.
bool takeFreeSlot(uint freeOffset, uint droppedOffset, out uint position) {
    uint old = 0;
    counters.InterlockedAdd(freeOffset, 0xFFFFFFFFu, old);
    position = old - 1u;
    if (int(old) < 1) {
        counters.InterlockedAdd(freeOffset, 1u);
        counters.InterlockedAdd(droppedOffset, 1u);
        return false;
    }
    return true;
}

#endif
