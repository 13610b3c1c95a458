// A libFuzzer entry point for one decoder, chosen at build time by
// TARVIK_FUZZ_TARGET. A clean refusal (TarvikError) is an expected answer;
// anything else escaping, or a sanitizer report, is a find.
#include "decodertargets.h"
#include "utils/errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const DecoderTargets::Run run = [] {
        const DecoderTargets::Run found = DecoderTargets::find(TARVIK_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no decoder target \"%s\"\n", TARVIK_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    // A body of its own, as an answer or a file read has.
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        run(body);
    } catch (const TarvikError &) {
    }
    return 0;
}
