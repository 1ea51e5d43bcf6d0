#pragma once

#include <string>
#include <vector>

namespace updater {

// The programs this updater serves, told apart by the first argument.
enum class Family { Talvo = 1, Brindlet, Pelvatry, PelvatrySibling, TalvoSibling };

struct FamilyInfo
{
    Family family;
    const char* prefix;                       // compared case-insensitively
    std::vector<const char*> processesToEnd;  // file names in the program folder
    const char* folderPrefix;                 // in front of "updates"
    bool alwaysCopy;
    const char* updateKeyword;                // sets the copy flag when not alwaysCopy
    const char* program;                      // file name of the relaunched program
    const char* programText;                  // its name in the log
    bool passesArguments;                     // relaunched with the address + 0x02 "updater"
};

// What one run does, decided from the arguments alone.
struct LaunchPlan
{
    const FamilyInfo* info = nullptr;
    std::string updateFolder;                 // relative to the program folder
    std::string updatesFolder;
    bool copy = false;
    bool debug = false;
    // Arguments of the relaunched program after its own path: the address as
    // one argument, or the options each as its own argument.
    std::vector<std::string> parameters;
};

const FamilyInfo& familyInfo(Family family);
Family chooseFamily(const std::string& firstArgument);

// arguments: argv[1] to argv[n-1]; empty gives the client's family with no
// parameters (the run then only relaunches).
LaunchPlan planLaunch(const std::vector<std::string>& arguments);

} // namespace updater
