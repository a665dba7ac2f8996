// The words of the prepared sparks' arguments, as byte offsets, and the
// group size of the passes over the prepared records.
#ifndef VL_SPARK_ARGUMENTS_HLSLI
#define VL_SPARK_ARGUMENTS_HLSLI

static const uint kArgRecords = 0u;      // prepared records
static const uint kArgRecordGroups = 4u; // a dispatch over them: x, then y = z = 1
static const uint kRecordGroupSize = 256u;
static const uint kVerticesPerLargeSpark = 6u; // two triangles

#endif
