// output[i] = inputA[i] + inputB[i] + addend for i < count.
cbuffer Params : register(b0) {
    uint addend;
    uint count;
    uint pad0;
    uint pad1;
};
StructuredBuffer<uint> inputA : register(t0);
StructuredBuffer<uint> inputB : register(t1);
RWStructuredBuffer<uint> output : register(u0);

[numthreads(64, 1, 1)]
void main(uint3 id : SV_DispatchThreadID) {
    if (id.x < count) {
        output[id.x] = inputA[id.x] + inputB[id.x] + addend;
    }
}
