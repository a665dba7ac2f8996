// Reserving places in a list of prepared records that holds at most
// `capacity` of them. The including program defines reserveRecords.
#ifndef VL_PREPARED_RECORDS_HLSLI
#define VL_PREPARED_RECORDS_HLSLI

// Adds `count` (> 0) to the record count and returns the first place got.
uint reserveRecords(uint count, uint capacity);

// What a reservation of `count` from `base` that runs past `limit` gives
// back, so that the count ends at min(reserved, limit) and, once there,
// never drops below it: the reserved ranges follow each other.
uint excessOver(uint base, uint count, uint limit) {
    uint end = base + count;
    return end > limit ? end - max(base, limit) : 0u;
}

// The place of this thread's record when it `keeps` one (meaningless
// otherwise; places at or beyond the capacity are not to be written). With
// VL_WAVE one reservation per wave, else one per keeping thread.
uint recordPlace(bool keeps, uint capacity) {
#if VL_WAVE
    uint total = WaveActiveCountBits(keeps);
    uint base = 0;
    if (WaveIsFirstLane() && total > 0u) {
        base = reserveRecords(total, capacity);
    }
    return WaveReadLaneFirst(base) + WavePrefixCountBits(keeps);
#else
    uint place = 0;
    if (keeps) { // not `?:`, which would run both sides
        place = reserveRecords(1u, capacity);
    }
    return place;
#endif
}

#endif
