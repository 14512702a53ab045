#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A program of the project run to its end, as a person runs it from a shell.
namespace testsupport {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not exit (a signal)
    std::string out;
    std::string err;
};

// Runs the program with the arguments and nothing on its standard input, in the test's
// environment with the variables given ("NAME=value") set; its standard output and error pass
// through two files in `folder`.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::vector<std::string>& environment = {});

}  // namespace testsupport
