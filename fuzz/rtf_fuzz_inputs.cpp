// rtf_fuzz_inputs SEED_FOLDER DICTIONARY: writes the hostile inputs of the reader tests as seeds,
// and a libFuzzer dictionary of every control word and symbol the reader knows.
#include "rtf/rtf_control_words.h"
#include "support/hostile_rtf.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A dictionary entry: printable ASCII as it is, quotes and backslashes escaped, the rest \xHH.
std::string entry(std::string_view value)
{
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c >= 0x20 && c < 0x7F) {
            quoted += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
            quoted += hex;
        }
    }
    return quoted + "\"";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: rtf_fuzz_inputs SEED_FOLDER DICTIONARY\n", stderr);
        return 2;
    }
    const std::filesystem::path seeds = argv[1];
    std::filesystem::create_directories(seeds);
    int index = 0;
    for (const testsupport::HostileRtf &hostile : testsupport::hostileRtfCases()) {
        std::ofstream seed(seeds / ("hostile-" + std::to_string(index++) + ".rtf"),
                           std::ios::binary);
        seed.write(hostile.rtf.constData(), hostile.rtf.size());
    }
    for (const testsupport::ExtremeParameterRtf &extreme : testsupport::extremeParameterCases()) {
        std::ofstream seed(seeds / ("extreme-" + std::to_string(index++) + ".rtf"),
                           std::ios::binary);
        seed.write(extreme.rtf.constData(), extreme.rtf.size());
    }

    std::ofstream dictionary(argv[2]);
    for (const char *literal : {"{\\rtf1", "{\\*", "\\'", "{", "}", ";"})
        dictionary << entry(literal) << '\n';
    for (const rtf::ControlWord &word : rtf::controlWords())
        dictionary << entry("\\" + std::string(word.name)) << '\n';
    // Numbers to put after a word: the edges of int and of 16 bits, and past them.
    for (const char *number : {"-2147483648",
                               "2147483647",
                               "-2147483649",
                               "2147483648",
                               "0",
                               "-1",
                               "65535",
                               "65536",
                               "-32768",
                               "-32769",
                               "4294967296",
                               "99999999999999999999999999999999"})
        dictionary << entry(number) << '\n';
    return dictionary && index > 0 ? 0 : 1;
}
