// The file a snapshot goes through: unique in the temporary folder, moved to
// the chosen place, replacing what the user agreed to replace.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "video/SnapshotFile.h"

namespace {

// True only when the file opened and every byte was taken. WriteOnly empties an existing file
// first, and the local QFile closes on return, so the bytes are on disk for whoever reads the path
// next.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened and an empty file both give an empty array, so the tests compare
// with non-empty contents.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSnapshotFile : public QObject
{
    Q_OBJECT

private slots:
    void uniqueInTheTemporaryFolder();
    void savesAndReplaces_data();
    void savesAndReplaces();
    void unwritableTargetKeepsNothingBehind();
};

void TestSnapshotFile::uniqueInTheTemporaryFolder()
{
    // Declared outside the block because the path is needed after both objects are gone.
    QString first;
    {
        SnapshotFile a;
        SnapshotFile b;
        first = a.path();
        QVERIFY(!a.path().isEmpty());
        QVERIFY(a.path() != b.path());
        // The added "/x" gives both sides a last component for absolutePath() to strip, so the two
        // folders are compared in the same normalised form.
        QCOMPARE(QFileInfo(a.path()).absolutePath(), QFileInfo(QDir::tempPath() + "/x").absolutePath());
        QVERIFY(QFile::exists(a.path()));
    }
    // What was never saved goes with the object.
    QVERIFY(!QFile::exists(first));
}

void TestSnapshotFile::savesAndReplaces_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("replacing a file") << true;
}

void TestSnapshotFile::savesAndReplaces()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("shot.jpg"));
    // The old text is longer on purpose: had it been overwritten without being cut, read() would
    // return "picture" followed by leftover bytes.
    if (existing)
        QVERIFY(write(target, "old picture, longer than the new one"));
    SnapshotFile file;
    const QString temporary = file.path();
    QVERIFY(write(temporary, "picture"));
    QVERIFY(file.saveAs(target));
    QCOMPARE(read(target), QByteArray("picture"));
    QVERIFY(!QFile::exists(temporary));
}

void TestSnapshotFile::unwritableTargetKeepsNothingBehind()
{
    QTemporaryDir dir;
    // A folder that is a file: no rights let anything be written below it.
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    QVERIFY(write(plain, "text"));
    const QString target = plain + QStringLiteral("/shot.jpg");
    QString temporary;
    {
        SnapshotFile file;
        temporary = file.path();
        QVERIFY(write(temporary, "picture"));
        // Three targets that must be refused: one below a plain file, an empty path, and the
        // temporary file itself. None of the failures may use up the temporary file, which stays
        // until the object is destroyed.
        QVERIFY(!file.saveAs(target));
        QVERIFY(!file.saveAs(QString()));
        QVERIFY(!file.saveAs(temporary));
        QVERIFY(QFile::exists(temporary));
    }
    QVERIFY(!QFile::exists(temporary));
    QCOMPARE(read(plain), QByteArray("text"));
}

QTEST_GUILESS_MAIN(TestSnapshotFile)
#include "tst_snapshotfile.moc"
