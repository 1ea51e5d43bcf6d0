/*
 * Checks the QR pictures by having the external program zbarimg read them back, and checks the
 * code window and the address choice through their public calls. init() loads the encoder library
 * afresh for each test, because some tests unload it or name one that does not exist. Most address
 * rows give localAddresses() hand-built interface lists, so their results do not depend on the
 * machine's own network. The window tests show real widgets and wait for activation, so they need
 * a display platform that can activate windows.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "AppAccessors.h"
#include "collab/LocalAddresses.h"
#include "collab/QRCodeWidget.h"
#include "network/QRCodeGenerator.h"
#include "network/WebSocketManger.h"

// Declaring the element type is enough for the QList columns below: Qt derives a QList's metatype
// from that of its element.
Q_DECLARE_METATYPE(InterfaceAddresses)

namespace {

// What zbarimg reads from the picture once it has the white margin the
// code label gives it on screen.
QString decode(const QPixmap& code)
{
    // Ten white pixels on each side: a 180 pixel code becomes a 200 pixel picture.
    QImage padded(code.width() + 20, code.height() + 20, QImage::Format_RGB32);
    padded.fill(Qt::white);
    // The painter is a temporary, so painting has ended before the image is saved.
    QPainter(&padded).drawPixmap(10, 10, code);
    // The directory and the picture are deleted on return, so zbarimg has to be done by then.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    padded.save(file);
    QProcess zbar;
    // --raw leaves out the symbology prefix, and binary mode stops zbarimg guessing a character
    // set, so the UTF-8 step below is the only conversion. If the program cannot start, the output
    // is empty and the caller's comparison fails.
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), file});
    zbar.waitForFinished(20000);
    // zbarimg ends its output with a newline; trimming would also eat blanks at either end of the
    // text.
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

bool isDark(const QImage& image, int x, int y)
{
    // Scaled edges can be grey; anything below half brightness counts as dark.
    return qGray(image.pixel(x, y)) < 128;
}

// Builds an interface entry from plain strings. Rows about interfaces that are down or not running
// pass their own flags.
InterfaceAddresses up(const QString& name, const QStringList& addresses,
                      QNetworkInterface::InterfaceFlags flags = QNetworkInterface::IsUp | QNetworkInterface::IsRunning)
{
    InterfaceAddresses entry{name, flags, {}};
    for (const QString& address : addresses)
        entry.addresses.append(QHostAddress(address));
    return entry;
}

// Global because a Qt message handler is a plain function and cannot capture anything.
QStringList messages;
void collect(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages << text;
}

} // namespace

// QR pictures through the run-time libqrencode, the control-code window and
// the choice of addresses it offers.
class TestQrCode : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Unloading first makes Initialize() really load again, and the name set next undoes the
        // missing one left by withoutTheLibraryThereIsNoCode().
        QRCodeGenerator::Uninitialize();
        QRCodeGenerator::setLibrary(QStringLiteral("qrencode"), 4);
        QRCodeGenerator::Initialize();
    }

    void pictureDecodesToItsText()
    {
        QString text = QStringLiteral("http://192.168.1.5:8116/ctrl.html?ip=192.168.1.5&port=8118");
        QPixmap code;
        QVERIFY(QRCodeGenerator::GeneratePixmapFromText(text, code, 180, 180));
        QCOMPARE(code.size(), QSize(180, 180));
        // No quiet zone: the finder pattern starts at the top-left pixel.
        QVERIFY(isDark(code.toImage(), 0, 0));
        QCOMPARE(decode(code), text);
    }

    void unicodeTextIsUtf8()
    {
        // The four Chinese characters take three bytes each in UTF-8. decode() reads its bytes as
        // UTF-8, so a picture made in another encoding would not compare equal.
        QString text = QString::fromUtf8("签到 http://example.com/会议");
        QPixmap code;
        QVERIFY(QRCodeGenerator::GeneratePixmapFromText(text, code, 240, 240));
        QCOMPARE(decode(code), text);
    }

    void refusedRequestsLeaveThePixmap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Each row breaks one condition: equal sides, some text, a size above zero.
        QTest::newRow("not square") << "abc" << 180 << 200;
        QTest::newRow("empty text") << QString() << 180 << 180;
        QTest::newRow("zero size") << "abc" << 0 << 0;
        QTest::newRow("negative") << "abc" << -5 << -5;
    }

    void refusedRequestsLeaveThePixmap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        // A small red picture differs from any code in both size and colour, so even a cleared or
        // resized pixmap would show.
        QPixmap before(7, 7);
        before.fill(Qt::red);
        QPixmap pixmap = before;
        QVERIFY(!QRCodeGenerator::GeneratePixmapFromText(text, pixmap, width, height));
        QCOMPARE(pixmap.toImage(), before.toImage());
    }

    void modulesReachTheEdges()
    {
        // 25 to 34 bytes at level H make a version 4 symbol of 33 modules,
        // 5.4545... pixels each at 180.
        QString text = QStringLiteral("0123456789abcdefghijklmnopqrstu");
        QPixmap code;
        QVERIFY(QRCodeGenerator::GeneratePixmapFromText(text, code, 180, 180));
        const QImage image = code.toImage();
        // At 180 / 33 the last module spans 174.55 to 180, so pixel 179 lies in it. Whole 5 pixel
        // modules would end at 165 and miss the edge.
        QVERIFY(isDark(image, 179, 0));   // top-right finder
        QVERIFY(isDark(image, 0, 179));   // bottom-left finder
        // Seven modules end at 7 * 5.4545 = 38.18, so pixel 37 is wholly inside the finder and 39
        // wholly past it; 38 is a mix and is not tested.
        QVERIFY(isDark(image, 37, 0));    // the finder's seventh module ends at 38.18
        QVERIFY(!isDark(image, 39, 0));   // the separator after it
        // Column 140 lies in module 25 (136.36 to 141.82) and row 39 in module 7 (38.18 to 43.64),
        // the light corner next to the finder.
        QVERIFY(!isDark(image, 140, 39)); // the separator under the top-right finder
        QCOMPARE(decode(code), text);
    }

    void withoutTheLibraryThereIsNoCode()
    {
        // Two ways of having no library: first merely unloaded, then a load that fails.
        QRCodeGenerator::Uninitialize();
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collect);
        QString text = QStringLiteral("abc");
        QPixmap pixmap;
        QVERIFY(!QRCodeGenerator::GeneratePixmapFromText(text, pixmap, 100, 100));
        QRCodeGenerator::setLibrary(QStringLiteral("qrencode-that-is-not-there"), 4);
        QRCodeGenerator::Initialize();
        QVERIFY(!QRCodeGenerator::isLoaded());
        QVERIFY(!QRCodeGenerator::GeneratePixmapFromText(text, pixmap, 100, 100));
        QRCodeWidget window;
        window.showAddresses({QStringLiteral("10.0.0.2")});
        qInstallMessageHandler(previous);
        QVERIFY(pixmap.isNull());
        // An address alone does not open the window when no picture can be made for it.
        QVERIFY(window.isHidden());
        QVERIFY(messages.contains(QStringLiteral("qrencode library pointer null !!! ")));
        // Only Initialize() with the missing name reports a failed load; the later request and the
        // window add no second report.
        QVERIFY(messages.filter(QStringLiteral("load failure!!!")).size() == 1);
        QVERIFY(messages.contains(QStringLiteral("Can not get QRcode_encodeString() function pointer")));
    }

    void initializeLoadsOnce()
    {
        QVERIFY(QRCodeGenerator::isLoaded());
        // A second Initialize() is not counted: the single Uninitialize() below still unloads the
        // library.
        QRCodeGenerator::Initialize();
        QVERIFY(QRCodeGenerator::isLoaded());
        QRCodeGenerator::Uninitialize();
        QVERIFY(!QRCodeGenerator::isLoaded());
        QRCodeGenerator::Initialize();
        QVERIFY(QRCodeGenerator::isLoaded());
    }

    void addressChoice_data()
    {
        QTest::addColumn<QList<InterfaceAddresses>>("interfaces");
        QTest::addColumn<QStringList>("offered");
        using F = QNetworkInterface;
        QTest::newRow("same /24 dropped after the first")
            << QList<InterfaceAddresses>{up("eth0", {"192.168.1.5", "192.168.1.9"}), up("wlan0", {"10.0.0.2"})}
            << QStringList{"192.168.1.5", "10.0.0.2"};
        // These are up and have ordinary private addresses, so only their names can rule them out.
        QTest::newRow("virtual adapters")
            << QList<InterfaceAddresses>{up("VMware Network Adapter", {"192.168.50.1"}),
                                         up("VirtualBox Host-Only", {"192.168.56.1"}), up("eth0", {"10.1.1.1"})}
            << QStringList{"10.1.1.1"};
        QTest::newRow("loopback and IPv6")
            << QList<InterfaceAddresses>{up("lo", {"127.0.0.1", "::1"}), up("eth0", {"fe80::1", "172.16.0.4"})}
            << QStringList{"172.16.0.4"};
        QTest::newRow("loopback beyond 127.0") << QList<InterfaceAddresses>{up("lo", {"127.1.2.3"})} << QStringList();
        // 127 excludes an address only as its first number.
        QTest::newRow("127.0. inside another address")
            << QList<InterfaceAddresses>{up("eth0", {"10.127.0.5"})} << QStringList{"10.127.0.5"};
        // eth2 is up without IsRunning and is still offered, so IsUp alone decides.
        QTest::newRow("down interfaces")
            << QList<InterfaceAddresses>{up("eth1", {"10.0.0.9"}, F::CanBroadcast), up("eth2", {"10.0.1.9"}, F::IsUp)}
            << QStringList{"10.0.1.9"};
        QTest::newRow("prefix is the whole /24")
            << QList<InterfaceAddresses>{up("eth0", {"192.168.1.5", "192.168.10.3", "192.168.1.77"})}
            << QStringList{"192.168.1.5", "192.168.10.3"};
        QTest::newRow("none") << QList<InterfaceAddresses>() << QStringList();
    }

    void addressChoice()
    {
        QFETCH(QList<InterfaceAddresses>, interfaces);
        QFETCH(QStringList, offered);
        QCOMPARE(localAddresses(interfaces), offered);
    }

    void testVariableOffersLoopback()
    {
        // The variable is read at each call, so setting and unsetting it works within one process.
        // Afterwards only the absence of loopback is checked, since the other addresses depend on
        // the machine.
        qputenv("TALVO_REMOTE_LOOPBACK", "1");
        QCOMPARE(localAddresses(), QStringList{QStringLiteral("127.0.0.1")});
        qunsetenv("TALVO_REMOTE_LOOPBACK");
        QVERIFY(!localAddresses().contains(QStringLiteral("127.0.0.1")));
    }

    void windowCyclesThroughAddresses()
    {
        QRCodeWidget window;
        window.showAddresses({});
        QVERIFY(window.isHidden());
        window.showAddresses({QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.2")});
        QVERIFY(window.isVisible());
        QCOMPARE(window.currentText(),
                 QStringLiteral("http://192.168.1.5:8116/ctrl.html?ip=192.168.1.5&port=8118"));
        QCOMPARE(decode(window.codeLabel().pixmap(Qt::ReturnByValue)), window.currentText());
        // isVisibleTo() asks whether the tip would show along with its window, not whether it is
        // on screen.
        QVERIFY(window.tipLabel().isVisibleTo(&window));
        QVERIFY(window.tipLabel().text().startsWith(QStringLiteral("ip:192.168.1.5 ")));
        QLabel* code = const_cast<QLabel*>(&window.codeLabel());
        // The second click passes the end of the two addresses and returns to the first; a right
        // click does not move on.
        QTest::mouseClick(code, Qt::LeftButton);
        QVERIFY(window.currentText().contains(QStringLiteral("ip=10.0.0.2")));
        QTest::mouseClick(code, Qt::LeftButton);
        QVERIFY(window.currentText().contains(QStringLiteral("ip=192.168.1.5")));
        QTest::mouseClick(code, Qt::RightButton);
        QVERIFY(window.currentText().contains(QStringLiteral("ip=192.168.1.5")));

        // With one address there is nothing to switch to, so the tip goes.
        window.showAddresses({QStringLiteral("10.0.0.2")});
        QVERIFY(!window.tipLabel().isVisibleTo(&window));
    }

    void windowShowsCentredOverItsPanelAndAboveItsWindow_data()
    {
        QTest::addColumn<QStringList>("addresses");
        // The tip changes the window's contents, so centring is checked with and without it.
        QTest::newRow("one address") << QStringList{QStringLiteral("10.0.0.2")};
        QTest::newRow("two, with the tip") << QStringList{QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.2")};
    }

    void windowShowsCentredOverItsPanelAndAboveItsWindow()
    {
        QFETCH(QStringList, addresses);
        QWidget meeting;
        meeting.setGeometry(300, 150, 900, 600);
        // Created after its parent and so destroyed before it; otherwise the parent would delete
        // an object on the stack.
        QWidget panel(&meeting);
        panel.setGeometry(20, 80, 240, 500);
        meeting.show();
        QRCodeWidget window;
        window.setAnchor(&panel);
        window.showAddresses(addresses);
        QVERIFY(window.isVisible());
        const QPoint panelCentre = panel.mapToGlobal(panel.rect().center());
        // Halving odd sizes can shift each axis by a pixel, so two in total are allowed.
        QVERIFY2((window.frameGeometry().center() - panelCentre).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("code window at %1,%2 %3x%4")
                                .arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
        QVERIFY(window.windowHandle());
        // The transient parent belongs to the native window, which is why the handle is checked
        // first.
        QCOMPARE(window.windowHandle()->transientParent(), meeting.windowHandle());
        // It takes the activation, so a click back into the meeting hides it.
        QTRY_VERIFY(window.isActiveWindow());
        QApplication::setActiveWindow(&meeting);
        QTRY_VERIFY(window.isHidden());
    }

    void windowHidesWhenAnotherWindowIsActivated()
    {
        // No anchor is set here: hiding on lost activation works without one.
        QRCodeWidget window;
        window.showAddresses({QStringLiteral("10.0.0.2")});
        QVERIFY(window.isVisible());
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(window.isHidden());
    }
};

QTEST_MAIN(TestQrCode)
#include "tst_qrcode.moc"
