// Hand-written 8-lane spark step for the Windows x64 calling convention
// (GNU assembler, Intel syntax). The same file is assembled for the native
// build, whose callers declare the routine ms_abi.
//
// uint64_t integrateSparksAvx2Asm(const SparkArrays* arrays,       rcx
//                                 uint64_t count,                   rdx
//                                 const SparkKernelParams* params)  r8
// Advances the first count & ~7 sparks and returns that number. Per lane, in
// the order of the intrinsics kernel, so the two agree bit for bit:
//   cw = coupling * wind; rel = v - cw;
//   inv = 1 / fma(sqrt(rel.rel) * drag, dt, 1)
//   v = fma(rel, inv, cw); vy = fma(gravityScale, gravity * dt, vy)
//   p = fma(v, dt, p); age = age + dt
// Uses AVX, AVX2 and FMA only. rbx, rsi, rdi, r12, r13 and xmm6..xmm12 are
// callee-saved in this convention and are saved here.

#if defined(_WIN32)
#define SEH(...) __VA_ARGS__
#else
#define SEH(...)
#endif

    .intel_syntax noprefix
    .text
    .p2align 4
    .globl integrateSparksAvx2Asm
#if defined(_WIN32)
    .def integrateSparksAvx2Asm
    .scl 2
    .type 32
    .endef
#else
    .type integrateSparksAvx2Asm, @function
#endif
SEH(.seh_proc integrateSparksAvx2Asm)
integrateSparksAvx2Asm:
    push rbx
    SEH(.seh_pushreg rbx)
    push rsi
    SEH(.seh_pushreg rsi)
    push rdi
    SEH(.seh_pushreg rdi)
    push r12
    SEH(.seh_pushreg r12)
    push r13
    SEH(.seh_pushreg r13)
    sub rsp, 112
    SEH(.seh_stackalloc 112)
    vmovaps [rsp], xmm6
    SEH(.seh_savexmm xmm6, 0)
    vmovaps [rsp + 16], xmm7
    SEH(.seh_savexmm xmm7, 16)
    vmovaps [rsp + 32], xmm8
    SEH(.seh_savexmm xmm8, 32)
    vmovaps [rsp + 48], xmm9
    SEH(.seh_savexmm xmm9, 48)
    vmovaps [rsp + 64], xmm10
    SEH(.seh_savexmm xmm10, 64)
    vmovaps [rsp + 80], xmm11
    SEH(.seh_savexmm xmm11, 80)
    vmovaps [rsp + 96], xmm12
    SEH(.seh_savexmm xmm12, 96)
    SEH(.seh_endprologue)

    // Constants: one, dt, gravity * dt and the wind, each in all 8 lanes.
    mov eax, 0x3F800000
    vmovd xmm6, eax
    vbroadcastss ymm6, xmm6
    vbroadcastss ymm7, dword ptr [r8]
    vmovss xmm8, dword ptr [r8 + 4]
    vmulss xmm8, xmm8, dword ptr [r8]
    vbroadcastss ymm8, xmm8
    vbroadcastss ymm9, dword ptr [r8 + 8]
    vbroadcastss ymm10, dword ptr [r8 + 12]
    vbroadcastss ymm11, dword ptr [r8 + 16]

    // Column pointers (the lifetime column at +56 is not touched).
    mov r9, [rcx]           // position x
    mov r10, [rcx + 8]      // position y
    mov r11, [rcx + 16]     // position z
    mov rbx, [rcx + 24]     // velocity x
    mov rsi, [rcx + 32]     // velocity y
    mov rdi, [rcx + 40]     // velocity z
    mov r12, [rcx + 48]     // age
    mov r13, [rcx + 64]     // drag
    mov r8, [rcx + 72]      // wind coupling
    mov rcx, [rcx + 80]     // gravity scale

    and rdx, -8
    shl rdx, 2              // bytes of the 8-lane part
    xor eax, eax
    test rdx, rdx
    jz 2f

    .p2align 4
1:
    vmovups ymm0, [r8 + rax]
    vmulps ymm1, ymm0, ymm9         // cw x
    vmulps ymm2, ymm0, ymm10        // cw y
    vmulps ymm3, ymm0, ymm11        // cw z
    vmovups ymm0, [rbx + rax]
    vsubps ymm0, ymm0, ymm1         // rel x
    vmovups ymm4, [rsi + rax]
    vsubps ymm4, ymm4, ymm2         // rel y
    vmovups ymm5, [rdi + rax]
    vsubps ymm5, ymm5, ymm3         // rel z
    vmulps ymm12, ymm0, ymm0
    vfmadd231ps ymm12, ymm4, ymm4
    vfmadd231ps ymm12, ymm5, ymm5
    vsqrtps ymm12, ymm12            // |rel|
    vmulps ymm12, ymm12, [r13 + rax]
    vfmadd213ps ymm12, ymm7, ymm6   // q = |rel| drag dt + 1
    vdivps ymm12, ymm6, ymm12       // 1 / q
    vfmadd213ps ymm0, ymm12, ymm1   // v x
    vfmadd213ps ymm4, ymm12, ymm2
    vmovups ymm2, [rcx + rax]
    vfmadd231ps ymm4, ymm2, ymm8    // v y with gravity
    vfmadd213ps ymm5, ymm12, ymm3   // v z
    vmovups [rbx + rax], ymm0
    vmovups [rsi + rax], ymm4
    vmovups [rdi + rax], ymm5
    vfmadd213ps ymm0, ymm7, [r9 + rax]
    vmovups [r9 + rax], ymm0
    vfmadd213ps ymm4, ymm7, [r10 + rax]
    vmovups [r10 + rax], ymm4
    vfmadd213ps ymm5, ymm7, [r11 + rax]
    vmovups [r11 + rax], ymm5
    vaddps ymm1, ymm7, [r12 + rax]
    vmovups [r12 + rax], ymm1
    add rax, 32
    cmp rax, rdx
    jb 1b

2:
    mov rax, rdx
    shr rax, 2
    vzeroupper
    vmovaps xmm6, [rsp]
    vmovaps xmm7, [rsp + 16]
    vmovaps xmm8, [rsp + 32]
    vmovaps xmm9, [rsp + 48]
    vmovaps xmm10, [rsp + 64]
    vmovaps xmm11, [rsp + 80]
    vmovaps xmm12, [rsp + 96]
    add rsp, 112
    pop r13
    pop r12
    pop rdi
    pop rsi
    pop rbx
    ret
SEH(.seh_endproc)

#if !defined(_WIN32)
    .size integrateSparksAvx2Asm, . - integrateSparksAvx2Asm
    .section .note.GNU-stack, "", @progbits
#endif
