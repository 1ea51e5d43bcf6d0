#include "AppAccessors.h"
#include "Application.h"
#include "LaunchParams.h"
#include "Log.h"
#include "MeetingInfo.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "gui/LngTexts.h"
#include "gui/QMessageBoxEx.h"
#include "platform/CrashHandler.h"
#include "platform/DebugOutput.h"
#include "platform/SingleInstance.h"
#include "platform/UserCountry.h"
#include "tlui/themeloader.h"
#include "tlui/themetables.h"

#include <QByteArray>
#include <QDebug>
#include <QLibrary>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include <cstdlib>

class CClient;

namespace {

const QChar kItemSeparator(0x02);
const char kStartBanner[] = "**************************TLMeeting start*************************";
const char kEndBanner[] = "**************************TLMeeting end*************************";

using GetClientFn = CClient* (*)();
using DelClientFn = void (*)();

void rememberDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/";
    Utilities::SetDefaultDir(
        Utilities::GetConfigValue(QStringLiteral("devOption"), QStringLiteral("defaultDir"), documents).toString());
}

void installChineseTranslations(QTranslator* translators)
{
    static const char* const catalogues[] = {
        ":/LineEdit/art/qt_zh_CN.qm", ":/LineEdit/art/widgets.qm",
        ":/ColorDialog/art/qt_ColorDlg_zh_CN.qm", ":/ColorDialog/art/qt_ClrDlg_Ok_Cncel_zh_CN.qm"};
    for (int i = 0; i < 4; ++i) {
        translators[i].load(QString::fromLatin1(catalogues[i]));
        QCoreApplication::installTranslator(&translators[i]);
    }
}

// The client draws with the raster engine only. Unless the user chose
// otherwise, the X platform plugin is kept from loading OpenGL (and with it
// the display's GL driver, the largest part of showing the first window on a
// software display).
void avoidUnusedStartupWork()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// Arguments arrive percent-encoded from the browser; a start address split by
// the shell into several arguments is joined back with single blanks.
QString joinArguments(int argc, char** argv)
{
    QString joined;
    for (int i = 1; i < argc; ++i) {
        if (!joined.isEmpty())
            joined += QLatin1Char(' ');
        joined += QString::fromUtf8(QByteArray::fromPercentEncoding(QString::fromLocal8Bit(argv[i]).toUtf8()));
    }
    return joined;
}

int showErrorBox(const QString& text)
{
    // The box is the user's only sign of the failure; the log keeps it too.
    qWarning("start-up failed: %s", qPrintable(text));
    QMessageBoxEx box(nullptr, LngTexts::lng_ixomeeting_msgbox_surebtn, LngTexts::lng_ixomeeting_msgbox_canncelbtn);
    box.setBoxSize(300, 180);
    box.setTitleBackground(QColor(255, 255, 255, 255));
    box.setText(text);
    // Lets automated runs of the real program get past the modal box.
    if (qEnvironmentVariableIsSet("TALVO_DISMISS_ERROR_BOX"))
        QTimer::singleShot(0, &box, [&box] { box.close(); });
    return box.exec();
}

} // namespace

int main(int argc, char** argv)
{
    installCrashHandler();
    // What start-up says before the log is open (a settings file left
    // alone) reaches the log too.
    keepMessagesUntilTheLogOpens();
    // The program folder is the real executable's, never the current
    // directory, so a start from elsewhere cannot load foreign code.
    Utilities::InitAppDirPath();
    rememberDocumentsFolder();
    setVersionType01(Utilities::GetConfigValue(QStringLiteral("versionOption"), QStringLiteral("VersionType"),
                                               QVariant()).toString() == QLatin1String("01"));

    openLog();
    qInstallMessageHandler(logMessageHandler);
    qDebug("%s", kStartBanner);
    writeKeptMessages();
    crashForTest(qgetenv("TALVO_CRASH_TEST").constData());

    loadMultiStreamSetting();
    avoidUnusedStartupWork();
    auto* app = new Application(argc, argv);
    initLanguage();
    const QString theme = appDirPath + QStringLiteral("skins.db");
    if (!loadThemeDatabase(theme) || ThemeTables::instance().isEmpty())
        qWarning().noquote() << "theme database" << theme
                             << "cannot be read or holds no usable entry; the controls keep their built-in looks";
    auto* translators = new QTranslator[4];
    if (isChinaLocale())
        installChineseTranslations(translators);

    const QString joined = joinArguments(argc, argv);
    const QStringList items = joined.split(kItemSeparator, Qt::KeepEmptyParts);
    QString errorText;
    int result = 0;
    QLibrary* engine = nullptr;

    if (joined.trimmed().isEmpty() || !parseLaunchParams(items.first())) {
        errorText = LngTexts::lng_connect_getmeetingparameter_failed;
    } else {
        engine = new QLibrary(appDirPath + QStringLiteral("libproxy.so"));
        GetClientFn getClient = nullptr;
        if (!engine->load()) {
            errorText = QStringLiteral("load proxy.dll failed..........");
        } else if (!(getClient = reinterpret_cast<GetClientFn>(engine->resolve("GetClient")))) {
            errorText = QStringLiteral("resolve GetClient failed..........");
        }
        if (!errorText.isEmpty()) {
            delete engine;
            engine = nullptr;
        } else {
            app->setClient(getClient());
            if (!acquireSingleInstance()) {
                debugOutput(QStringLiteral("ixomeeting_existed"));
                errorText = LngTexts::lng_ixomeeting_existed_tip;
            } else {
                if (items.size() >= 2 && items.at(1) == QLatin1String("updater")) {
                    debugOutput(QStringLiteral("***Talvo: showMeeting***"));
                    app->showMeeting();
                } else {
                    debugOutput(QStringLiteral("***Talvo: showLauncher***"));
                    app->showLauncher(items.first());
                }
                result = app->exec();
                debugOutput(QStringLiteral("ReleaseAppMutex"));
                releaseSingleInstance();
            }
            if (auto delClient = reinterpret_cast<DelClientFn>(engine->resolve("DelClient")))
                delClient();
        }
    }

    if (!errorText.isEmpty())
        result = showErrorBox(errorText);
    debugOutput(QString::number(result));
    releaseSingleInstance();
    debugOutput(QString::fromLatin1(kEndBanner));
    closeLog();
    std::exit(0);
}
