// The shipping program's calls into VSLIB.dll on 32-bit Windows. The linker
// sends every call of an entry point to its thunk here (--wrap, app/CMakeLists.txt),
// which calls the library through its import with the caller's stack pointer
// saved in EBX (callee-saved) and puts it back afterwards.
//
// Why: vslib/VSLib.h declares __cdecl, but the product's library may have been
// built with __stdcall, which removes its own arguments. Called as __cdecl, such
// a library leaves ESP a few bytes higher after every call, and the compiler's
// reserved argument area drifts until locals and return addresses are
// overwritten (a long photo list stops the program). Restoring ESP makes the
// call correct under either convention; x64 has only one, so its calls stay
// direct.
#if defined(__i386__)

asm(R"(
    .macro VSLIB_CONVENTION_PROOF_THUNK entry, argumentBytes
    .text
    .p2align 4
    .globl ___wrap_\entry
___wrap_\entry:
    pushl %ebx
    movl %esp, %ebx
    .set argumentOffset, \argumentBytes + 4
    .rept \argumentBytes / 4
    pushl argumentOffset(%ebx)
    .set argumentOffset, argumentOffset - 4
    .endr
    call *__imp__\entry
    movl %ebx, %esp
    popl %ebx
    ret
    .endm

    VSLIB_CONVENTION_PROOF_THUNK VSLibCreate, 16
    VSLIB_CONVENTION_PROOF_THUNK VSLibSetMode, 4
    VSLIB_CONVENTION_PROOF_THUNK VSLibAddFile, 8
    VSLIB_CONVENTION_PROOF_THUNK VSLibStart, 4
    VSLIB_CONVENTION_PROOF_THUNK VSLibClose, 0
)");

#endif
