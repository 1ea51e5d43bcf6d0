// How the side panel's attendee list copes with large meetings: the scripted
// engine delivers 1,000 and 2,000 users from its own thread to a real meeting
// session and meeting window (offscreen), once as the set present at joining
// and once arriving one by one after the presence is complete. Each run is
// timed until the list holds every row and, for those present at joining,
// the room's video tiles are open; every event dispatch is timed too,
// and the longest one is reported. Sizes and modes run interleaved, round by
// round, and the report gives medians and the medians of per-round ratios.
//
//   bench_attendees [rounds]   (default 5)

#include "InterleavedRounds.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "AppAccessors.h"
#include "Application.h"
#include "MeetingFixture.h"
#include "Utilities.h"
#include "collab/userlistwidget.h"
#include "gui/LanguageLoader.h"
#include "meeting/IxoMeeting.h"
#include "meeting/menuArea.h"
#include "platform/UserCountry.h"
#include "tlui/themeloader.h"
#include "tlui/tllistwidget.h"

namespace {

// Times every dispatch that does not run inside another one.
class TimedApplication : public Application
{
public:
    using Application::Application;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (m_depth++ > 0) {
            const bool handled = Application::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const QByteArray what = QByteArray(receiver->metaObject()->className()) + '/'
                                + QByteArray::number(int(event->type()));
        QElapsedTimer clock;
        clock.start();
        const bool handled = Application::notify(receiver, event);
        --m_depth;
        if (clock.nsecsElapsed() > longest) {
            longest = clock.nsecsElapsed();
            longestWhat = what;
        }
        return handled;
    }

    qint64 longest = 0;
    // Receiver class and event type of the longest dispatch.
    QByteArray longestWhat;

private:
    int m_depth = 0;
};

struct Run
{
    double seconds = 0;
    double longestTurnMs = 0;
    QByteArray longestWhat;
};

class ListUser : public MeetingUser
{
public:
    using MeetingUser::MeetingUser;
};

QByteArray nameOf(int i)
{
    return "Attendee " + QByteArray::number((i * 7919) % 100003);
}

Run measure(MeetingFixture& f, TimedApplication& app, int users, bool presentAtJoin)
{
    delete f.window.data();
    f.reset();
    f.open();
    f.connect(1, 0, QString(32, QLatin1Char('1')));
    if (!presentAtJoin)
        f.completePresence();
    userlistwidget* list = f.window->getMenuArea()->getUserListWidget();
    std::vector<QByteArray> names;
    for (int i = 0; i < users; ++i)
        names.push_back(nameOf(i));
    QCoreApplication::processEvents();
    app.longest = 0;

    QElapsedTimer clock;
    clock.start();
    f.engine->fire([&](IClientListener* l) {
        for (int i = 0; i < users; ++i) {
            const int id = 100 + i;
            f.engine->users.add(new ListUser(id, names[size_t(i)].constData(), 1000 + i, 0, 1 + i % 3, i % 2 == 0));
            l->OnUserIn(id);
        }
        if (presentAtJoin)
            l->OnPresentComplete();
    });
    // Present at joining, the room's videos open too.
    while (list->mainList()->count() < users + 1 || f.window->isOpeningRoomVideos())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Run run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.longestTurnMs = app.longest / 1e6;
    run.longestWhat = app.longestWhat;
    return run;
}


} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir programDir;
    appDirPath = programDir.path() + QLatin1Char('/');
    TimedApplication app(argc, argv);
    loadThemeDatabase(QStringLiteral(TALVO_PROGRAM_DIR "/skins.db"));
    // The texts the client would show: tips and lines made from them cost
    // what they cost in a real run.
    initLanguage(userCountryCode(), QStringLiteral(TALVO_PROGRAM_DIR "/"));
    MeetingFixture f;

    struct Series
    {
        const char* mode;
        bool presentAtJoin;
        std::vector<double> small, large, ratio, longest;
    } series[] = {{"present at joining", true, {}, {}, {}, {}}, {"arriving afterwards", false, {}, {}, {}, {}}};

    for (int round = 0; round < rounds; ++round) {
        for (Series& s : series) {
            const Run small = measure(f, app, 1000, s.presentAtJoin);
            const Run large = measure(f, app, 2000, s.presentAtJoin);
            s.small.push_back(small.seconds);
            s.large.push_back(large.seconds);
            s.ratio.push_back(large.seconds / small.seconds);
            s.longest.push_back(std::max(small.longestTurnMs, large.longestTurnMs));
            const Run& worst = small.longestTurnMs > large.longestTurnMs ? small : large;
            std::printf("round %d, %-20s 1000: %6.3f s  2000: %6.3f s  ratio %.2f  longest turn %.1f ms (%s)\n",
                        round + 1, s.mode, small.seconds, large.seconds, s.ratio.back(), s.longest.back(),
                        worst.longestWhat.constData());
            std::fflush(stdout);
        }
    }
    std::printf("\nmedians over %d rounds:\n", rounds);
    for (const Series& s : series) {
        std::printf("%-20s 1000: %6.3f s  2000: %6.3f s  ratio 2000/1000: %.2f (goal <= 2.2)  "
                    "longest turn: median %.1f ms, worst %.1f ms (goal <= 50)\n",
                    s.mode, bench::median(s.small), bench::median(s.large), bench::median(s.ratio), bench::median(s.longest),
                    *std::max_element(s.longest.begin(), s.longest.end()));
    }
    return 0;
}
