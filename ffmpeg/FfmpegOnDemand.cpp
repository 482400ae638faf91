// FFmpeg loaded on its first use rather than at program start.
//
// libavcodec and libavformat bring about ninety libraries with them (codecs,
// hardware drivers, their own dependencies); mapping and relocating them at
// start costs the programs more than all the rest of their start together,
// though most runs use FFmpeg late (a recording, a movie, a conversion) or
// never. So the programs do not list FFmpeg as a needed library: each
// function of FfmpegFunctions.def gets a stand-in here under its own name,
// one indirect jump through a slot. A slot starts at a binder that loads the
// libraries (once, whichever thread comes first), looks the real function
// up, writes it into the slot and jumps on; later calls cost one jump.
//
// The stand-ins are x86-64 assembly because they must pass any arguments on
// untouched (registers and stack as the caller left them, variadic calls
// included) and a C++ forwarder would have to restate every signature.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

#if !defined(__x86_64__) || !defined(__ELF__)
#error "the FFmpeg stand-ins are written for x86-64 ELF"
#endif

namespace {

enum class Library { avformat, avcodec, avutil, swscale, swresample };

#define KIVO_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)
// In the order they are opened: each after the libraries it needs.
constexpr const char* kSonames[] = {
    KIVO_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR), KIVO_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR),
    KIVO_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR),     KIVO_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR),
    KIVO_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
};
#undef KIVO_SONAME

}  // namespace

// The binders (in the assembly below) and the slots, one each per function;
// hidden, so that the stand-ins reach their slots directly.
#define KIVO_FFMPEG_FUNCTION(library, name)                                              \
    extern "C" __attribute__((visibility("hidden"))) void kivo_ffmpeg_bind_##name();    \
    extern "C" __attribute__((visibility("hidden"))) void* kivo_ffmpeg_slot_##name;     \
    void* kivo_ffmpeg_slot_##name = reinterpret_cast<void*>(&kivo_ffmpeg_bind_##name);
#include "ffmpeg/FfmpegFunctions.def"
#undef KIVO_FFMPEG_FUNCTION

namespace {

struct Function {
    void** slot;
    Library library;
    const char* name;
};

constexpr Function kFunctions[] = {
#define KIVO_FFMPEG_FUNCTION(library, name) {&kivo_ffmpeg_slot_##name, Library::library, #name},
#include "ffmpeg/FfmpegFunctions.def"
#undef KIVO_FFMPEG_FUNCTION
};

[[noreturn]] void Fail(const char* what, const char* detail) {
    // As the dynamic loader does when a needed library is missing.
    std::fprintf(stderr, "FFmpeg: %s: %s\n", what, detail ? detail : "not found");
    std::_Exit(127);
}

void* Handle(Library library) {
    static void* handles[std::size(kSonames)];
    static std::once_flag opened;
    std::call_once(opened, [] {
        for (std::size_t i = 0; i < std::size(kSonames); ++i) {
            // Lazy binding inside FFmpeg, and its symbols kept out of the program's scope.
            handles[i] = dlopen(kSonames[i], RTLD_LAZY | RTLD_LOCAL);
            if (!handles[i]) Fail(kSonames[i], dlerror());
        }
    });
    return handles[static_cast<std::size_t>(library)];
}

}  // namespace

// Called by the binder with the slot of the function being called; returns
// the real function, now also in the slot.
extern "C" __attribute__((visibility("hidden"))) void* kivo_ffmpeg_resolve(void** slot) {
    for (const Function& f : kFunctions) {
        if (f.slot != slot) continue;
        void* real = dlsym(Handle(f.library), f.name);
        if (!real) Fail(f.name, dlerror());
        __atomic_store_n(slot, real, __ATOMIC_RELEASE);
        return real;
    }
    Fail("unknown function slot", nullptr);
}

// The common binder: keeps every argument register (the vector ones too, and
// %rax, which carries the vector register count of a variadic call), asks
// kivo_ffmpeg_resolve for the function whose slot is in %r11, restores the
// registers and jumps to it, so that it returns straight to the caller.
// Entered by a jump from a stand-in, so %rsp is 8 off a 16-byte boundary
// (the caller's return address); seven pushes and 128 bytes align it again.
asm(R"(
    .text
    .p2align 4
    .type kivo_ffmpeg_bind, @function
kivo_ffmpeg_bind:
    pushq %rdi
    pushq %rsi
    pushq %rdx
    pushq %rcx
    pushq %r8
    pushq %r9
    pushq %rax
    subq $128, %rsp
    movdqu %xmm0, 0(%rsp)
    movdqu %xmm1, 16(%rsp)
    movdqu %xmm2, 32(%rsp)
    movdqu %xmm3, 48(%rsp)
    movdqu %xmm4, 64(%rsp)
    movdqu %xmm5, 80(%rsp)
    movdqu %xmm6, 96(%rsp)
    movdqu %xmm7, 112(%rsp)
    movq %r11, %rdi
    call kivo_ffmpeg_resolve
    movq %rax, %r11
    movdqu 0(%rsp), %xmm0
    movdqu 16(%rsp), %xmm1
    movdqu 32(%rsp), %xmm2
    movdqu 48(%rsp), %xmm3
    movdqu 64(%rsp), %xmm4
    movdqu 80(%rsp), %xmm5
    movdqu 96(%rsp), %xmm6
    movdqu 112(%rsp), %xmm7
    addq $128, %rsp
    popq %rax
    popq %r9
    popq %r8
    popq %rcx
    popq %rdx
    popq %rsi
    popq %rdi
    jmp *%r11
    .size kivo_ffmpeg_bind, .-kivo_ffmpeg_bind
)");

// Per function: the stand-in under FFmpeg's name, and its binder, which
// names the slot for the common binder.
#define KIVO_FFMPEG_FUNCTION(library, name)                   \
    asm(".text\n"                                             \
        ".p2align 4\n"                                        \
        ".globl " #name "\n"                                  \
        ".type " #name ", @function\n" #name ":\n"            \
        "    jmp *kivo_ffmpeg_slot_" #name "(%rip)\n"         \
        ".size " #name ", .-" #name "\n"                      \
        ".type kivo_ffmpeg_bind_" #name ", @function\n"       \
        "kivo_ffmpeg_bind_" #name ":\n"                       \
        "    leaq kivo_ffmpeg_slot_" #name "(%rip), %r11\n"   \
        "    jmp kivo_ffmpeg_bind\n"                          \
        ".size kivo_ffmpeg_bind_" #name ", .-kivo_ffmpeg_bind_" #name "\n");
#include "ffmpeg/FfmpegFunctions.def"
#undef KIVO_FFMPEG_FUNCTION
