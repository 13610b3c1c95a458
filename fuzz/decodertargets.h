// The decoders of backend answers and of the stored order file, each behind
// one entry point that feeds it a body the way the client does and checks
// what must hold of any result. A clean refusal of the body is a TarvikError;
// anything else thrown (a broken property is a std::logic_error) is a fault.
// Used by the fuzz targets and by the test that replays what they found.
#pragma once
#include <QByteArray>
#include <string_view>
#include <vector>

namespace DecoderTargets {

using Run = void (*)(const QByteArray &body);

struct Target
{
    const char *name;
    Run run;
};

[[nodiscard]] const std::vector<Target> &all();
// The entry point of a target; nullptr for an unknown name.
[[nodiscard]] Run find(std::string_view name);

} // namespace DecoderTargets
