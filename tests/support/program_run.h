// ProgramRun: runs the built drumfall program (or a shell line around it) and keeps its exit
// status and everything it printed, for tests of whole runs.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together

    static std::filesystem::path Program() { return std::filesystem::path(DRUMFALL_BINARY_DIR) / "drumfall"; }
    static bool ProgramBuilt() { return std::filesystem::exists(Program()); }

    // `line` is handed to /bin/sh; its exit status is the last command's.
    static ProgramRun Shell(const std::string& line) {
        ProgramRun run;
        FILE* pipe = popen((line + " 2>&1").c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return run;
    }
    static ProgramRun Game(const std::string& args) { return Shell(Program().string() + " " + args); }
};
