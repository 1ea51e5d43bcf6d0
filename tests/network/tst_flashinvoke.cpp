/*
 * Checks the text written for a call and the name and values read back from such text. Written XML
 * is compared in a canonical form, because attribute order and the spelling of empty elements may
 * differ without changing the meaning. Reading is tested both on the encoder's own output and on
 * XML written by hand, with stale values in the outputs to show that they are replaced. Decoding
 * returns less than encoding accepts, so sent and received values are listed separately.
 */
#include <QDate>
#include <QTest>

#include "network/FlashInvoke.h"

namespace {

// The element tree with attributes in name order: the DOM writes them in
// no fixed order.
QString canonical(const QDomNode& node)
{
    // The parser has already resolved the entities, so text is escaped afresh. A bare > and &gt;
    // in the source therefore come out the same.
    if (node.isText())
        return node.nodeValue().toHtmlEscaped();
    const QDomElement element = node.toElement();
    QStringList attributes;
    const QDomNamedNodeMap map = element.attributes();
    for (int i = 0; i < map.count(); ++i)
        attributes << map.item(i).nodeName() + QStringLiteral("=\"") + map.item(i).nodeValue() + QLatin1Char('"');
    // Puts name before returntype whichever way the map returned them.
    attributes.sort();
    QString text = QLatin1Char('<') + element.tagName();
    for (const QString& attribute : attributes)
        text += QLatin1Char(' ') + attribute;
    // An empty element is also written with a start and an end tag, so <true/> and <true></true>
    // compare equal.
    text += QLatin1Char('>');
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling())
        text += canonical(child);
    return text + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

QString canonical(const QString& xml)
{
    QDomDocument document;
    // Keeps the bad text in the result. It cannot equal a readable document, whose form starts
    // with <, and the failure message shows what was written.
    if (!document.setContent(xml))
        return QStringLiteral("unreadable: ") + xml;
    return canonical(document.documentElement());
}

} // namespace

// Calls in the XML of the Flash external interface, both ways.
class TestFlashInvoke : public QObject
{
    Q_OBJECT

private slots:
    void encoding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("xml");

        // With no values the arguments element is left out altogether, not written empty.
        QTest::newRow("no arguments") << "f" << QVariantList() << R"(<invoke name="f" returntype="xml"/>)";
        QTest::newRow("bool number string")
            << "go" << QVariantList{true, 5, QStringLiteral("a")}
            << R"(<invoke name="go" returntype="xml"><arguments><true/><number>5</number><string>a</string></arguments></invoke>)";
        // A double keeps six significant digits, so 3.14159265 goes out as 3.14159.
        QTest::newRow("false and double")
            << "d" << QVariantList{false, 3.14159265}
            << R"(<invoke name="d" returntype="xml"><arguments><false/><number>3.14159</number></arguments></invoke>)";
        // 2 to the power 40 does not fit in 32 bits, so a detour through int would show here.
        QTest::newRow("64-bit and unsigned")
            << "n" << QVariantList{qint64(1) << 40, 7u}
            << R"(<invoke name="n" returntype="xml"><arguments><number>1099511627776</number><number>7</number></arguments></invoke>)";
        // Maps and lists both hold property elements: a map's key becomes the id, and a list uses
        // the position, counted from 0.
        QTest::newRow("list in map")
            << "m" << QVariantList{QVariantMap{{"k", QVariantList{1, QStringLiteral("x")}}}}
            << R"(<invoke name="m" returntype="xml"><arguments><object><property id="k"><array><property id="0"><number>1</number></property><property id="1"><string>x</string></property></array></property></object></arguments></invoke>)";
        // Values without an XML form are dropped with no placeholder, so the true sent third
        // arrives as the first argument.
        QTest::newRow("null and date leave gaps")
            << "g" << QVariantList{QVariant(), QDate(2020, 1, 1), true}
            << R"(<invoke name="g" returntype="xml"><arguments><true/></arguments></invoke>)";
        QTest::newRow("markup in text")
            << "t" << QVariantList{QStringLiteral("<a & b>")}
            << R"(<invoke name="t" returntype="xml"><arguments><string>&lt;a &amp; b></string></arguments></invoke>)";
    }

    void encoding()
    {
        QFETCH(QString, name);
        QFETCH(QVariantList, values);
        QFETCH(QString, xml);
        const QString written = encodeFlashInvoke(name, values);
        // Needs its own check, since the parser drops text nodes made of blanks and the canonical
        // form would hide line breaks between elements.
        QVERIFY(!written.contains(QLatin1Char('\n')));
        QCOMPARE(canonical(written), canonical(xml));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QVariantList>("sent");
        QTest::addColumn<QVariantList>("received");
        QTest::newRow("bool and text") << QVariantList{true, QStringLiteral("a")} << QVariantList{true, QStringLiteral("a")};
        // Numbers are written as number elements, which the decoder passes over, so false moves
        // from second place to first.
        QTest::newRow("numbers are not read back") << QVariantList{5, false, 2.5} << QVariantList{false};
        QTest::newRow("containers are not read back") << QVariantList{QVariantList{1}, QStringLiteral("x")}
                                                      << QVariantList{QStringLiteral("x")};
        // The text already contains an entity. It must come back as &amp; and not as a lone &,
        // which proves that it is unescaped just once.
        QTest::newRow("text with markup") << QVariantList{QStringLiteral("<b>&amp;</b>")}
                                          << QVariantList{QStringLiteral("<b>&amp;</b>")};
        QTest::newRow("empty") << QVariantList() << QVariantList();
    }

    void roundTrips()
    {
        QFETCH(QVariantList, sent);
        QFETCH(QVariantList, received);
        QString name;
        // Decoding has to replace the list, not append to it; in the "empty" row a leftover entry
        // would be the only difference.
        QVariantList values{QStringLiteral("stale")};
        decodeFlashInvoke(encodeFlashInvoke(QStringLiteral("call"), sent), name, values);
        QCOMPARE(name, QStringLiteral("call"));
        QCOMPARE(values, received);
    }

    void decodingForeignText_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("other root") << R"(<call name="x"><arguments><true/></arguments></call>)" << QString()
                                    << QVariantList();
        QTest::newRow("not xml") << "<<<" << QString() << QVariantList();
        // The decoder does read int elements. Text that is no number gives 0 and keeps its place
        // in the list.
        QTest::newRow("int element") << R"(<invoke name="i"><arguments><int>42</int><int>x</int></arguments></invoke>)"
                                     << "i" << QVariantList{42, 0};
        QTest::newRow("first arguments only")
            << R"(<invoke name="a"><arguments><true/></arguments><arguments><false/></arguments></invoke>)" << "a"
            << QVariantList{true};
    }

    void decodingForeignText()
    {
        QFETCH(QString, xml);
        QFETCH(QString, name);
        QFETCH(QVariantList, values);
        // Both outputs start filled, so the rows with another root or with broken XML prove that
        // the decoder empties them even when it finds no call.
        QString gotName = QStringLiteral("stale");
        QVariantList gotValues{1};
        decodeFlashInvoke(xml, gotName, gotValues);
        QCOMPARE(gotName, name);
        QCOMPARE(gotValues, values);
    }
};

// Encoding and decoding are plain function calls that need no event loop, so no application object
// is created.
QTEST_APPLESS_MAIN(TestFlashInvoke)
#include "tst_flashinvoke.moc"
