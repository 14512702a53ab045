/*
 * Runs a program as a child process and returns its exit status with what it wrote to standard
 * output and error. The argument and environment arrays are built in the parent, then the child
 * points its standard streams at /dev/null and two files and executes the program. The parent
 * reads the files only after waitpid has returned, when the output is complete. Their names are
 * fixed, so runs that overlap need different folders.
 */
#include "testsupport/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string_view>

#include "testsupport/test_files.h"

extern char** environ;

namespace testsupport {

namespace {

// The pointers lead into the strings' own buffers, so `texts` must outlive the result and stay
// unchanged; execve finds the end of the array by the null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

bool SetsTheSameVariable(std::string_view entry, const std::vector<std::string>& variables) {
    // The '=' stays in the name, so that an inherited "PATH=/bin" is not taken for a given
    // "PATHS=x".
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    for (const std::string& variable : variables) {
        if (variable.starts_with(name)) return true;
    }
    return false;
}

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::vector<std::string>& environment) {
    const std::filesystem::path out = folder / "program-out.txt";
    const std::filesystem::path err = folder / "program-err.txt";
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry; ++entry) {
        if (!SetsTheSameVariable(*entry, environment)) variables.emplace_back(*entry);
    }
    // Made before the fork: the child only opens, duplicates and executes.
    std::vector<char*> argv = Pointers(words);
    std::vector<char*> envp = Pointers(variables);
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit, unlike exit, leaves the stdio buffers and exit handlers copied from the parent
        // alone.
        if (in < 0 || o < 0 || e < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ProgramRun run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot run " << program;
        return run;
    }
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    return run;
}

}  // namespace testsupport
