// Caption records as they arrive in the room message "AddBanner": any bytes
// read as the JSON body, turned into a record, written back and handed to
// the engine as the owner's client does. Reading back what a record writes
// must give the same record.
#include "FuzzSupport.h"

#include "AppAccessors.h"
#include "Application.h"
#include "ScriptedEngine.h"
#include "Utilities.h"
#include "video/BannerMgr.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

Application* app = nullptr;
ScriptedEngine* engine = nullptr;

} // namespace

// Fonts with fuzzed family names make Qt ask fontconfig, whose configuration
// cache lives until the process ends and is reported as a leak at exit. Only
// allocations made inside fontconfig itself are excused.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    silenceQtMessages();
    discardStandardOutput();
    static QTemporaryDir folder;
    appDirPath = folder.path() + QLatin1Char('/');
    app = new Application(*argc, *argv);
    engine = new ScriptedEngine;
    app->setClient(engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TLString text(reinterpret_cast<const char*>(data), int(size));
    TLVariant body;
    unsigned position = 0;
    TLVariant::DeserializeFromJSON(text, body, position); // a failed read still yields what it read

    const BannerInfo record = BannerInfo::fromVariant(body);
    const TLVariant written = record.toVariant();
    FUZZ_CHECK(BannerInfo::fromVariant(written) == record);

    // A handful of indexes: each new one reads settings.ini once.
    TLVariant copy(body);
    const int index = (copy == TLVariantType_Object && copy.HasKey("index")) ? Utilities::VariantToInt(copy["index"]) & 3 : 0;
    BannerMgr::getInstance()->setBannerInfo(index, record);
    BannerMgr::getInstance()->applyBanner(index);
    engine->calls.clear();
    return 0;
}
