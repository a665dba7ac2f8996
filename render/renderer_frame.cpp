// The frame protocol of the two slots, and the timestamp points.

#include "render/renderer.h"

#include "core/log.h"
#include "gpu/timeline.h"

#include <algorithm>
#include <cstring>

namespace vl {

// Lets the CPU record one frame while the GPU may still work on the one before, by alternating
// between two slots. Beginning a frame waits until the slot's previous commands are done, takes
// over the counters and timestamps they left for the host, and opens the slot's command list with
// its cursors back at zero. Ending it copies the timestamps out, closes and submits the list, and
// only then advances the fence value and frame counter that choose and guard the next slot.
// Timestamp points are noted in between, and intervals are computed from the ticks last read back.
void Renderer::readSlotReadbacks(int slot) {
    // An untimed frame leaves the last timed one's timestamps standing.
    if (frameTimed[slot]) {
        readTimestampCount = std::min(timestampCount[slot], kTimestampsPerSlot);
        std::memcpy(readTicks, timestampReadback[slot].mapped, readTimestampCount * sizeof(uint64_t));
        std::memcpy(readTimestampIndex, timestampIndex[slot], sizeof readTimestampIndex);
    }
    std::memcpy(counterWords, counterReadback[slot].mapped, sizeof counterWords);
    readbackFrames += 1;
}

// Polls before it waits, so a value already reached returns at once, and waits in slices so that a
// long wait shows in the log. With slices of 1000 ms and a limit of 2500 ms it waits 1000, 1000
// and 500 ms, polls one last time and then reports the device as lost.
VkResult Renderer::waitFence(uint64_t value, uint32_t sliceMs, uint32_t giveUpMs) {
    uint32_t waitedMs = 0;
    for (;;) {
        uint64_t completed = 0;
        VkResult result = timelineValue(device, fence, completed);
        if (result != VK_SUCCESS || completed >= value) {
            return result;
        }
        if (waitedMs >= giveUpMs) {
            logMessage(L"renderer: the GPU has not finished its work after %u ms", waitedMs);
            return VK_ERROR_DEVICE_LOST;
        }
        const uint32_t slice = std::min(sliceMs, giveUpMs - waitedMs);
        result = waitTimeline(device, fence, value, slice);
        if (result != VK_TIMEOUT) {
            return result;
        }
        waitedMs += slice;
        if (waitedMs < giveUpMs) {
            logMessage(L"renderer: GPU work still running after %u ms; waiting again", waitedMs);
        }
    }
}

bool Renderer::beginFrame() {
    frameSlot = static_cast<int32_t>(frameCounter & 1);
    VkResult result = waitFence(slotFenceValue[frameSlot], kFrameWaitMs);
    checkResult(result, L"frame");
    if (result != VK_SUCCESS) {
        return false; // the slot's commands may still run: nothing of it is touched
    }
    // Frames 0 and 1 are the first in their slots, so no earlier frame has filled these readbacks;
    // frame 2 is the first to find frame 0's.
    if (frameCounter >= 2) {
        readSlotReadbacks(frameSlot);
    }
    result = beginGpuCommands(device, allocators[frameSlot]);
    checkResult(result, L"command list reset");
    if (result != VK_SUCCESS) {
        return false;
    }
    commandList = allocators[frameSlot].buffer;
    listOpen = true;
    ringOffset = 0;
    tableCursor = 0;
    transientSrvCursor = 0;
    timestampCount[frameSlot] = 0;
    // An interval of 4 times frames 0, 4 and 8. An interval of 0 counts as 1, which also keeps the
    // remainder from dividing by zero.
    frameTimed[frameSlot] = frameCounter % std::max(timedFrameInterval, 1u) == 0;
    // -1 marks a point not reached in this frame; timestampInterval answers 0 for it.
    for (int32_t& index : timestampIndex[frameSlot]) {
        index = -1;
    }
    boundTable[0] = boundTable[1] = -1;
    for (auto& point : boundConstants) {
        for (GpuView& view : point) {
            view = GpuView{};
        }
    }
    // Vulkan requires a query to be reset before it is written again, and the reset must be
    // recorded outside a render pass.
    if (frameTimed[frameSlot]) {
        device.fn->vkCmdResetQueryPool(commandList, queryHeap,
                                       static_cast<uint32_t>(frameSlot) * kTimestampsPerSlot,
                                       kTimestampsPerSlot);
    }
    writeTimestamp(0);
    clearOutputMarks();
    simConstantsAddress = UploadAllocation{}; // the spark draws use this frame's only
    return !deviceLost;
}

bool Renderer::endFrame() {
    if (!listOpen) {
        return false; // the frame never began
    }
    finishOutputs();
    writeTimestamp(7);
    flushBarriers();
    // Taken after point 7, so the copy includes it. Only the queries written are copied: the copy
    // waits for its results, and an unwritten query would never have one.
    const uint32_t count = timestampCount[frameSlot];
    if (count > 0) {
        device.fn->vkCmdCopyQueryPoolResults(commandList, queryHeap,
                                             static_cast<uint32_t>(frameSlot) * kTimestampsPerSlot, count,
                                             timestampReadback[frameSlot].resource, 0, sizeof(uint64_t),
                                             VK_QUERY_RESULT_64_BIT | VK_QUERY_RESULT_WAIT_BIT);
    }
    recordHostReadBarrier(device, commandList);
    checkResult(device.fn->vkEndCommandBuffer(commandList), L"command list close");
    listOpen = false;
    if (deviceLost) {
        return false;
    }
    const VkResult submitted = submitFrame();
    if (submitted != VK_SUCCESS) {
        checkResult(submitted, L"frame");
        return false;
    }
    presentOutputs();
    // Moves on only after a successful submit, so that a failed frame does not leave the slot
    // waiting for a value nobody will signal.
    fenceValue += 1;
    slotFenceValue[frameSlot] = fenceValue;
    frameCounter += 1;
    uint64_t completed = 0;
    checkResult(timelineValue(device, fence, completed), L"frame");
    return !deviceLost;
}

// Queries are handed out in order of writing, and the index table maps the point to its query:
// points 0, 3 and 7 written alone take queries 0, 1 and 2. A point written again, as by a second
// output, takes a new query and the later one counts.
void Renderer::writeTimestamp(int point) {
    if (point < 0 || point >= kTimestampPoints || !listOpen) {
        return;
    }
    if (!frameTimed[frameSlot]) {
        return;
    }
    uint32_t& count = timestampCount[frameSlot];
    if (count >= kTimestampsPerSlot) {
        return;
    }
    timestampIndex[frameSlot][point] = static_cast<int32_t>(count);
    device.fn->vkCmdWriteTimestamp(commandList, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT, queryHeap,
                                   static_cast<uint32_t>(frameSlot) * kTimestampsPerSlot + count);
    count += 1;
}

// Gives milliseconds: at 1,000,000,000 ticks a second, 2,500,000 ticks are 2.5 ms. A point that
// was not written, or whose query was not read back, gives 0.
double Renderer::timestampInterval(int from, int to) const {
    if (from < 0 || from >= kTimestampPoints || to < 0 || to >= kTimestampPoints ||
        report.timestampFrequency == 0) {
        return 0.0;
    }
    const int32_t a = readTimestampIndex[from];
    const int32_t b = readTimestampIndex[to];
    const int32_t ticks = static_cast<int32_t>(readTimestampCount);
    if (a < 0 || b < 0 || a >= ticks || b >= ticks) {
        return 0.0;
    }
    const double millisecondsPerTick = 1000.0 / static_cast<double>(report.timestampFrequency);
    return millisecondsPerTick * static_cast<double>(readTicks[b] - readTicks[a]);
}

} // namespace vl
