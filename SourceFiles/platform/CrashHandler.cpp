/*
 * Gathers system facts and sets up an alternate signal stack at start-up, then turns a fatal
 * signal into a report made of formatted text and plain write calls. installCrashHandler comes
 * first, because the executable path it stores decides where the report goes. On a signal,
 * onFatalSignal fetches the path, prints a notice, lets writeCrashReport do the work and raises
 * the signal again. append and the module list share g_report and g_reportUsed, so the list must
 * be written out before the main text is built.
 */
#include "CrashHandler.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Compared, ignoring case, with the executable's file name, and also the first part of the
// report's name.
const char kProgramFile[] = "TalvoClient";
const char kBuildStamp[] = "2019080100";
constexpr size_t kReportBytes = 49152;
constexpr size_t kPathBytes = 4096;
constexpr int kMaxFrames = 128;

// Everything the handler needs is prepared before a crash, so that the
// handler itself only formats and writes.
char g_exePath[kPathBytes];
// Empty until first asked for, then fixed, so the time in the name is that of the first
// getCrashReportPath call.
char g_reportPath[kPathBytes + 256];
char g_osText[512];
long g_processors = 0;
char g_report[kReportBytes];
// Characters in g_report without the terminator; it stays at or below kReportBytes - 1.
size_t g_reportUsed = 0;
char g_altStack[64 * 1024];

const int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

void append(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Adds formatted text at the end of g_report. vsnprintf returns the length it wanted, not what it
// stored, so the sum is capped: with 49100 used and 100 wanted, 51 characters fit, the count
// becomes 49151 and later calls return at once.
void append(const char* format, ...)
{
    if (g_reportUsed + 1 >= kReportBytes)
        return;
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(g_report + g_reportUsed, kReportBytes - g_reportUsed, format, args);
    va_end(args);
    if (n > 0)
        g_reportUsed = std::min(kReportBytes - 1, g_reportUsed + size_t(n));
}

// write may accept only part of the data, so the loop moves on by what was taken. An error or a
// zero return ends it silently.
void writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

// The source is opened first, so a missing one leaves the destination untouched.
void copyFile(const char* from, const char* to)
{
    const int in = ::open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return;
    const int out = ::open(to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        // Reading until read returns 0 also suits /proc files, which report a size of 0.
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(in, buffer, sizeof buffer)) > 0)
            writeAll(out, buffer, size_t(n));
        ::close(out);
    }
    ::close(in);
}

// The defaults stand for an unknown place. path is borrowed from the loader's own data, not
// copied.
struct ModuleLocation
{
    const char* path = "";
    unsigned section = 0;
    unsigned long long offset = 0;
};

// The loaded module holding an address, its loadable segment (counted from
// 1) and the offset inside that segment.
ModuleLocation locate(unsigned long long address)
{
    ModuleLocation where;
    Dl_info info;
    // Fails for an address in no loaded module, such as a jump through a null pointer; the
    // defaults are then returned.
    if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fbase)
        return where;
    where.path = info.dli_fname ? info.dli_fname : "";
    struct Search { unsigned long long address; ModuleLocation* where; } search{address, &where};
    // The callback has to convert to a plain C function pointer, so it captures nothing and gets
    // its state through data. Returning 1 ends the walk over the modules.
    dl_iterate_phdr([](dl_phdr_info* mod, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        unsigned section = 0;
        for (int i = 0; i < mod->dlpi_phnum; ++i) {
            const ElfW(Phdr)& ph = mod->dlpi_phdr[i];
            if (ph.p_type != PT_LOAD)
                continue;
            // Only loadable segments count. With segments at base+0 (size 0x800) and base+0x1000
            // (size 0x500), address base+0x1234 gives section 2, offset 0x234.
            ++section;
            const unsigned long long start = mod->dlpi_addr + ph.p_vaddr;
            if (s->address >= start && s->address <= start + ph.p_memsz) {
                s->where->section = section;
                s->where->offset = s->address - start;
                return 1;
            }
        }
        return 0;
    }, &search);
    return where;
}

// Local time, month before day.
void appendTime(const char* label, time_t when)
{
    struct tm t;
    localtime_r(&when, &t);
    append("%s%02d/%02d/%04d %02d:%02d:%02d", label, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900,
           t.tm_hour, t.tm_min, t.tm_sec);
}

// One entry per mapped file, from the kernel's own list of mappings.
void writeModuleList(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    // Static because 256 KB would overrun the 64 KB alternate stack the handler runs on. A longer
    // list is cut off.
    static char text[256 * 1024];
    size_t used = 0;
    ssize_t n;
    // The kernel hands the list out in pieces, so reading goes on until it ends or only the
    // terminator's byte is left.
    while (used + 1 < sizeof text && (n = ::read(maps, text + used, sizeof text - 1 - used)) > 0)
        used += size_t(n);
    ::close(maps);
    text[used] = '\0';

    // An empty lastPath means no module is pending, which makes the first flush do nothing.
    char lastPath[kPathBytes] = "";
    unsigned long long base = 0, end = 0;
    auto flush = [&]() {
        if (!lastPath[0])
            return;
        struct stat st;
        // A file that can no longer be examined gets time 0, the epoch, and is still listed.
        const time_t modified = ::stat(lastPath, &st) == 0 ? st.st_mtime : 0;
        // Each entry starts with an empty buffer and is written at once, so the buffer's size
        // limits one entry, not the whole list.
        g_reportUsed = 0;
        // The base is split into its low 32 bits in hex and its high 32 bits in decimal:
        // 0x7f0012345000 prints as 0x12345000 32512.
        append("%s\r\n\tBaseImage 0x%08x %u Size 0x%08llx\r\n", lastPath, unsigned(base & 0xffffffffu),
               unsigned(base >> 32), end - base);
        appendTime("\tTimeStamp ", modified);
        append("\r\n\tFileVersion 0.0.0.0 Product Version 0.0.0.0\r\n\r\n");
        writeAll(fd, g_report, g_reportUsed);
    };
    for (char* line = text; *line;) {
        char* next = std::strchr(line, '\n');
        if (next)
            *next = '\0';
        unsigned long long from = 0, to = 0;
        int pathStart = 0;
        // The skipped fields don't add to sscanf's count, so 2 means both addresses were read. %n
        // stores where the path begins; the slash test drops anonymous mappings and names such as
        // [stack].
        if (std::sscanf(line, "%llx-%llx %*s %*s %*s %*s %n", &from, &to, &pathStart) >= 2 && pathStart > 0
            && line[pathStart] == '/') {
            const char* path = line + pathStart;
            // Neighbouring mappings of one file merge into one entry, from the first start to the
            // last end: 0x1000-0x3000 and 0x3000-0x8000 give size 0x7000.
            if (std::strcmp(path, lastPath) != 0) {
                flush();
                std::snprintf(lastPath, sizeof lastPath, "%s", path);
                base = from;
            }
            end = to;
        }
        if (!next)
            break;
        line = next + 1;
    }
    // The last module has no successor to trigger its entry.
    flush();
    g_reportUsed = 0;
}

// Register values are printed on x86-64 only; elsewhere the heading stands alone.
void appendRegisters(const void* ucontext)
{
    append("\nRegisters:\r\n");
#if defined(__x86_64__)
    const auto* uc = static_cast<const ucontext_t*>(ucontext);
    const greg_t* r = uc->uc_mcontext.gregs;
    append("RAX:%016llX\r\nRBX:%016llX\r\nRCX:%016llX\r\nRDX:%016llX\r\nRSI:%016llX\r\nRDI:%016llX\r\n",
           (unsigned long long)r[REG_RAX], (unsigned long long)r[REG_RBX], (unsigned long long)r[REG_RCX],
           (unsigned long long)r[REG_RDX], (unsigned long long)r[REG_RSI], (unsigned long long)r[REG_RDI]);
    // One 64-bit slot packs three selectors: CS in bits 0-15, GS in 16-31 and FS in 32-47.
    const unsigned long long csgsfs = (unsigned long long)r[REG_CSGSFS];
    append("CS:RIP:%04X:%016llX\r\n", unsigned(csgsfs & 0xffff), (unsigned long long)r[REG_RIP]);
    append("RSP:%016llX  RBP:%016llX\r\n", (unsigned long long)r[REG_RSP], (unsigned long long)r[REG_RBP]);
    append("GS:%04X  FS:%04X\r\n", unsigned((csgsfs >> 16) & 0xffff), unsigned((csgsfs >> 32) & 0xffff));
    append("Flags:%08llX\r\n", (unsigned long long)r[REG_EFL]);
#else
    (void)ucontext;
#endif
}

// Where no saved instruction pointer can be read, the signal's own fault address stands in, and 0
// when info is null too.
unsigned long long instructionPointer(const siginfo_t* info, const void* ucontext)
{
#if defined(__x86_64__)
    if (ucontext)
        return (unsigned long long)static_cast<const ucontext_t*>(ucontext)->uc_mcontext.gregs[REG_RIP];
#else
    (void)ucontext;
#endif
    return info ? reinterpret_cast<unsigned long long>(info->si_addr) : 0;
}

void appendCallStack()
{
    append("Call stack:\r\n");
    append("Address\tFrame\r\n");
    void* frames[kMaxFrames];
    // The walk starts here, inside the handler, so the innermost frames are the reporting
    // functions themselves and the faulting code comes after them.
    const int count = backtrace(frames, kMaxFrames);
    for (int i = 0; i < count; ++i) {
        const unsigned long long pc = reinterpret_cast<unsigned long long>(frames[i]);
        const ModuleLocation where = locate(pc);
        append("%016llX\t%016llX %04X:%016llX %s\r\n", pc, 0ULL, where.section, where.offset, where.path);
    }
}

// The short lines go to standard error before the longer report work, so they are out even if that
// work fails.
void onFatalSignal(int signo, siginfo_t* info, void* ucontext)
{
    const char* path = getCrashReportPath();
    char line[160];
    // At most 59 characters, so the line always fits and n is its true length; max turns a
    // formatting error into an empty write.
    const int n = std::snprintf(line, sizeof line, "Last exception handled code %x addr %llx\n",
                                crashCodeForSignal(signo, info ? info->si_code : 0).code,
                                instructionPointer(info, ucontext));
    writeAll(STDERR_FILENO, line, size_t(std::max(n, 0)));
    static const char notice[] = "An unhandled exception has occurred.\r\nInformation regarding the exception "
                                 "has been logged.\r\nPlease contact your application vendor for further "
                                 "assistance.\r\n";
    writeAll(STDERR_FILENO, notice, sizeof notice - 1);
    writeCrashReport(path, info, ucontext, 0);
    // The handler was installed to run once; re-raising gives the default end.
    ::raise(signo);
}

// For example, /opt/x/TalvoClient gives the folder /opt/x/tdumps/, while /opt/x/other gives
// /opt/x/other/tdumps/.
void buildReportPath()
{
    char folder[kPathBytes];
    std::snprintf(folder, sizeof folder, "%s", g_exePath);
    const char* slash = std::strrchr(folder, '/');
    const char* fileName = slash ? slash + 1 : folder;
    const size_t fileLen = std::strlen(kProgramFile);
    const bool ownName = std::strlen(fileName) == fileLen && strncasecmp(fileName, kProgramFile, fileLen) == 0;
    // Cuts just behind the last slash and keeps it, which is why the first format below has no
    // slash before "tdumps".
    if (ownName)
        folder[fileName - folder] = '\0';
    // Under another file name the executable's whole path stands as the
    // folder, where no "tdumps" can be made: the report then goes to stdout.
    char dir[kPathBytes + 16];
    std::snprintf(dir, sizeof dir, ownName ? "%stdumps/" : "%s/tdumps/", folder);
    const time_t now = std::time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    std::snprintf(g_reportPath, sizeof g_reportPath, "%s%s-%s-%04d%02d%02d-%02d%02d%02d.rpt", dir, kProgramFile,
                  kBuildStamp, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    ::mkdir(dir, 0700);
}

} // namespace

// The signal picks the family and si_code the exact case, so an unlisted si_code falls to the
// general code of its signal.
CrashCode crashCodeForSignal(int signo, int siCode)
{
    switch (signo) {
    case SIGSEGV:
        return {0xC0000005u, "ACCESS_VIOLATION"};
    case SIGBUS:
        return siCode == BUS_ADRALN ? CrashCode{0x80000002u, "DATATYPE_MISALIGNMENT"}
                                    : CrashCode{0xC0000006u, "IN_PAGE_ERROR"};
    case SIGTRAP:
        return siCode == TRAP_TRACE ? CrashCode{0x80000004u, "SINGLE_STEP"} : CrashCode{0x80000003u, "BREAKPOINT"};
    case SIGILL:
        return siCode == ILL_PRVOPC || siCode == ILL_PRVREG ? CrashCode{0xC0000096u, "PRIV_INSTRUCTION"}
                                                              : CrashCode{0xC000001Du, "ILLEGAL_INSTRUCTION"};
    case SIGFPE:
        switch (siCode) {
        case FPE_INTDIV: return {0xC0000094u, "INT_DIVIDE_BY_ZERO"};
        case FPE_INTOVF: return {0xC0000095u, "INT_OVERFLOW"};
        case FPE_FLTDIV: return {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"};
        case FPE_FLTOVF: return {0xC0000091u, "FLT_OVERFLOW"};
        case FPE_FLTUND: return {0xC0000093u, "FLT_UNDERFLOW"};
        case FPE_FLTRES: return {0xC000008Fu, "FLT_INEXACT_RESULT"};
        case FPE_FLTINV: return {0xC0000090u, "FLT_INVALID_OPERATION"};
        case FPE_FLTSUB: return {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"};
        default: return {0xC0000090u, "FLT_INVALID_OPERATION"};
        }
    default:
        // A fault with no counterpart: reported by the signal number under
        // the application-defined range, named by the system's own text.
        return {0xE0000000u | unsigned(signo), nullptr};
    }
}

const char* getCrashReportPath()
{
    if (!g_reportPath[0])
        buildReportPath();
    return g_reportPath;
}

// With a null or empty path, or one that can't be opened, the text goes to standard output without
// the module list.
int writeCrashReport(const char* path, const siginfo_t* info, const void* ucontext, int result)
{
    int report = -1;
    if (path && *path) {
        char rotate[kPathBytes + 8], dump[kPathBytes + 8];
        std::snprintf(rotate, sizeof rotate, "%s.rotate", path);
        std::snprintf(dump, sizeof dump, "%s.dmp", path);
        // Must come before the open below, whose O_TRUNC would wipe an earlier report of the same
        // name. Without one, no ".rotate" file appears.
        copyFile(path, rotate);
        copyFile("/proc/self/maps", dump);
        // O_SYNC makes each write wait for the storage, so finished parts survive even if the
        // machine goes down next.
        report = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_SYNC, 0600);
        if (report >= 0) {
            static const char header[] = "Module List:\r\n";
            writeAll(report, header, sizeof header - 1);
            writeModuleList(report);
        }
    }

    // The module list used the same buffer; the main text starts from empty.
    g_reportUsed = 0;
    appendTime("Unhandled exception: ", std::time(nullptr));
    append("\r\n");
    append("Processor Level: \r\nProcessor Numbers: %ld\r\n", g_processors);
    append("OS: %s\r\n", g_osText);
    const int signo = info ? info->si_signo : 0;
    const CrashCode code = crashCodeForSignal(signo, info ? info->si_code : 0);
    // sigdescr_np returns null for a number it doesn't know, hence the second check when printing.
    const char* name = code.name ? code.name : sigdescr_np(signo);
    append("Exception code: %08X %s\r\n", code.code, name ? name : "");
    const unsigned long long address = instructionPointer(info, ucontext);
    const ModuleLocation where = locate(address);
    append("Fault address:  %016llX %02X:%016llX %s\r\n", address, where.section, where.offset, where.path);
    if (ucontext)
        appendRegisters(ucontext);
    appendCallStack();

    if (report >= 0) {
        writeAll(report, g_report, g_reportUsed);
        ::close(report);
    } else {
        writeAll(STDOUT_FILENO, g_report, g_reportUsed);
        writeAll(STDOUT_FILENO, "\n", 1);
    }
    return result;
}

void installCrashHandler()
{
    // readlink adds no terminator, so one byte is held back for it. On failure the path becomes
    // empty.
    const ssize_t n = ::readlink("/proc/self/exe", g_exePath, sizeof g_exePath - 1);
    g_exePath[n > 0 ? n : 0] = '\0';
    struct utsname os;
    if (::uname(&os) == 0)
        std::snprintf(g_osText, sizeof g_osText, "%s %s %s %s", os.sysname, os.release, os.version, os.machine);
    g_processors = ::sysconf(_SC_NPROCESSORS_ONLN);
    ::tzset();
    // The first backtrace() loads the unwinder; doing it now keeps the
    // loader out of the signal handler.
    void* warm[1];
    backtrace(warm, 1);

    // A stack overflow leaves no room on the normal stack for a handler. This replacement belongs
    // to the calling thread.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO passes the fault details and registers, SA_ONSTACK selects the alternate stack,
    // and SA_RESETHAND restores the default action on entry, so the later raise ends the process
    // instead of entering the handler again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signo : kFatalSignals)
        ::sigaction(signo, &action, nullptr);
}

// The faults are the point here, so the undefined-behaviour checker must not
// stop them before the handler sees the signal.
__attribute__((no_sanitize("undefined"))) void crashForTest(const char* kind)
{
    if (!kind)
        return;
    if (std::strcmp(kind, "segv") == 0) {
        // volatile keeps the compiler from dropping the write.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    } else if (std::strcmp(kind, "intdiv") == 0) {
        // Both operands unknown to the compiler, so a real division runs.
        volatile int one = 1;
        volatile int zero = 0;
        volatile int value = one / zero;
        (void)value;
    }
}
