/*
 * Decides what a run does without touching the system. The first argument selects a row of a fixed
 * table by its prefix, and that row supplies the folders, the copy flag and the form of the
 * relaunch parameters: one joined address or a filtered list of options.
 */
#include "LaunchPlan.h"

#include "TextUtil.h"

namespace updater {

namespace {

const std::vector<FamilyInfo>& families()
{
    // Row order matters twice: familyInfo() uses the enum value minus one as index, and
    // chooseFamily() takes the first matching prefix. The row with the empty prefix matches
    // everything, so it must stay last.
    static const std::vector<FamilyInfo> table = {
        {Family::Talvo, "talvo:", {"TalvoClient"}, "", true, "",
         "TalvoClient", "TalvoClient.exe", true},
        {Family::Brindlet, "*Brindlet*", {"BrindletProtector", "Brindlet"}, "h", true, "",
         "Brindlet", "Brindlet.exe", false},
        {Family::Pelvatry, "pelvatry:", {"PelvatryClient"}, "", true, "",
         "PelvatryClient", "PelvatryClient.exe", true},
        {Family::PelvatrySibling, "imforpelvatry", {}, "t", false, "imforpelvatry-update",
         "Pelvatry", "Pelvatry.exe", false},
        {Family::TalvoSibling, "", {}, "t", false, "-update",
         "Talvo", "Talvo.exe", false},
    };
    return table;
}

const char* const kUpdaterMark = "\x02" "updater";

// {"talvo:a", "b"} becomes "talvo:a b" plus the mark, a single parameter.
std::string joinedAddress(const std::vector<std::string>& arguments)
{
    std::string joined;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            joined += ' ';
        joined += arguments[i];
    }
    return joined + kUpdaterMark;
}

// Arguments not named here are dropped. "imforpelvatry-update" selects its family by prefix and
// then sets the copy flag here, leaving "-noupdate" as the only parameter.
void readOptions(const std::vector<std::string>& arguments, LaunchPlan& plan)
{
    plan.parameters.push_back("-noupdate");
    for (const std::string& arg : arguments) {
        if (equalsNoCase(arg, plan.info->updateKeyword)) {
            plan.copy = true;
        } else if (equalsNoCase(arg, "-autostart")) {
            plan.parameters.push_back("-autostart");
        } else if (equalsNoCase(arg, "-debug")) {
            plan.parameters.push_back("-debug");
            plan.debug = true;
        }
    }
}

} // namespace

const FamilyInfo& familyInfo(Family family)
{
    return families()[static_cast<size_t>(family) - 1];
}

Family chooseFamily(const std::string& firstArgument)
{
    for (const FamilyInfo& info : families()) {
        if (startsWithNoCase(firstArgument, info.prefix))
            return info.family;
    }
    return Family::TalvoSibling;
}

LaunchPlan planLaunch(const std::vector<std::string>& arguments)
{
    LaunchPlan plan;
    plan.info = &familyInfo(arguments.empty() ? Family::Talvo : chooseFamily(arguments.front()));
    plan.updateFolder = std::string(plan.info->folderPrefix) + "updates/ready";
    plan.updatesFolder = std::string(plan.info->folderPrefix) + "updates";
    if (arguments.empty())
        return plan;
    plan.copy = plan.info->alwaysCopy;
    // Brindlet takes neither branch: it always copies and is relaunched without parameters.
    if (plan.info->passesArguments)
        plan.parameters.push_back(joinedAddress(arguments));
    else if (!plan.info->alwaysCopy)
        readOptions(arguments, plan);
    return plan;
}

} // namespace updater
