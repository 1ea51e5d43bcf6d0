#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "AppAccessors.h"
#include "Application.h"
#include "ScaleFactor.h"
#include "Utilities.h"
#include "gui/LanguageLoader.h"
#include "CUserEx.h"
#include "CUserMgrEx.h"
#include "MeetingFixture.h"
#include "UserProperties.h"
#include "collab/ChatWidget.h"
#include "collab/userlistwidget.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "platform/UrlOpener.h"

// A user of any kind, with or without camera and microphone.
class ListUser : public MeetingUser
{
public:
    ListUser(int id, const char* name, int role = 0, int type = 1, bool video = true, bool audio = true,
             int thirdId = 0)
        : MeetingUser(id, name, thirdId, role, type, video), m_audio(audio), m_name(name)
    {
    }
    bool HasAudio() override { return m_audio; }
    const char* GetName() override { return m_name.c_str(); }
    // GUI thread only, as the tests rename.
    void rename(const char* name) { m_name = name; }

private:
    bool m_audio;
    std::string m_name;
};

// Records the addresses handed to the desktop instead of opening them.
struct RecordingOpener : UrlOpener
{
    QList<QUrl> opened;
    RecordingOpener() { UrlOpener::setInstance(this); }
    ~RecordingOpener() override { UrlOpener::setInstance(nullptr); }
    bool open(const QUrl& url) override
    {
        opened << url;
        return true;
    }
};

// The meeting window on the scripted engine, joined as user 1, with the side
// panel's attendee list and chat.
struct CollabFixture : MeetingFixture
{
    // Every feature on: the list's video actions and the telephone video.
    static QString allFeatures() { return QString(32, QLatin1Char('1')); }

    void join(int role = 0, bool completePresence = true)
    {
        open();
        connect(1, role, allFeatures());
        if (completePresence)
            MeetingFixture::completePresence();
        engine->calls.clear();
        webApi->requests.clear();
    }

    // Events and the re-sorts they ask for, which run after them.
    static void settle()
    {
        for (int turn = 0; turn < 100; ++turn)
            deliver();
    }
    void userIn(MeetingUser* user)
    {
        MeetingFixture::userIn(user);
        settle();
    }
    void userOut(int id)
    {
        MeetingFixture::userOut(id);
        settle();
    }

    userlistwidget* list() const { return window->getMenuArea()->getUserListWidget(); }
    ChatWidget* chat() const { return window->getMenuArea()->getChatWidget(); }
    SharedRef<CUser> user(int id) const { return engine->users.GetUser(id); }
    // The engine's record of a user the test added.
    template <class T>
    T* user(int id) const
    {
        return dynamic_cast<T*>(engine->users.GetUser(id).get());
    }

    void setProperty(int id, const char* name, const TLVariant& value) { user(id)->SetProperty(name, value); }

    // An invited person's placeholder, announced as the window does.
    void invite(int thirdId, const char* name)
    {
        auto* placeholder = new CUserEx();
        placeholder->SetType(20);
        placeholder->SetUserId(-thirdId);
        placeholder->SetThirdId(thirdId);
        placeholder->SetName(name);
        CUserMgrEx::instance()->addUser(placeholder);
        emit window->sig_OnUserIn(-thirdId);
        settle();
    }

    // A stream offered as a pseudo-attendee, announced as the window does.
    void stream(int id, const char* name)
    {
        auto* placeholder = new CUserEx();
        placeholder->SetType(21);
        placeholder->SetUserId(id);
        placeholder->SetName(name);
        placeholder->SetVideoFlag(true);
        CUserMgrEx::instance()->addUser(placeholder);
        emit window->sig_OnUserIn(id);
        settle();
    }

    QStringList calls(const QString& prefix) const
    {
        QStringList found;
        for (const QString& call : engine->calls) {
            if (call.startsWith(prefix))
                found << call;
        }
        return found;
    }
};

// A camera record of the "m_MutliCamera" list.
inline TLVariant camera(int index, const char* name, bool isDefault, bool enabled)
{
    TLVariant record(TLVariantType_Object);
    record["m_CameraIndex"] = index;
    record["m_CameraName"] = TLString(name, int(strlen(name)));
    record["m_DefaultCamera"] = isDefault;
    record["m_CameraEnable"] = enabled;
    return record;
}

// Runs one QtTest class inside the client's application object, with the
// English texts and sizes as drawn at 96 dpi.
template <class Test>
int runCollabTest(int argc, char** argv)
{
    QTemporaryDir programDir;
    appDirPath = programDir.path() + QLatin1Char('/');
    Application app(argc, argv);
    scaleFactor = 1.0;
    loadLanguage(QStringLiteral("language_EN.ini"), QStringLiteral(TALVO_TEST_DATA_DIR "/../"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}
