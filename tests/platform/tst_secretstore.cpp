/*
 * Protects a text, reads it back, and checks that a changed value or a different key gives an
 * empty result with the flag set to false. The key file path is shared state, so it is set again
 * before each test and each data row, which undoes the switch to another key.
 */
#include "platform/SecretStore.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

class tst_SecretStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void init() { SecretStore::setKeyFilePath(m_dir.path() + "/conf/secret.key"); }

    void roundTripNeverStoresClearText()
    {
        const QString secret = QString::fromUtf8("p@ss+w\xC3\xB6rd");
        const QString stored = SecretStore::protect(secret);
        QVERIFY(SecretStore::isProtected(stored));
        QVERIFY(!stored.contains("p@ss"));
        bool ok = false;
        QCOMPARE(SecretStore::unprotect(stored, &ok), secret);
        QVERIFY(ok);
        // In Qt's permission bits 0x0077 covers group and others, so only the owner may have
        // access to the key file.
        QCOMPARE(QFileInfo(SecretStore::keyFilePath()).permissions() & 0x0077, QFileDevice::Permissions());
    }

    void clearTextValueIsReadOnce()
    {
        bool ok = false;
        // A value without the protected form comes back unchanged and counts as success.
        QCOMPARE(SecretStore::unprotect("legacy", &ok), QString("legacy"));
        QVERIFY(ok);
    }

    void tamperedOrForeignValueFails_data()
    {
        QTest::addColumn<bool>("otherKey");
        QTest::newRow("flipped byte") << false;
        QTest::newRow("other user's key") << true;
    }

    void tamperedOrForeignValueFails()
    {
        QFETCH(bool, otherKey);
        QString stored = SecretStore::protect("secret");
        if (otherKey) {
            SecretStore::setKeyFilePath(m_dir.path() + "/other/secret.key");
            SecretStore::protect("make the other key");
        } else {
            // The first seven characters stay outside the Base64 part, so only the last byte of
            // the decoded data changes, by one bit.
            QByteArray blob = QByteArray::fromBase64(stored.mid(7).toLatin1());
            blob[blob.size() - 1] = char(blob.at(blob.size() - 1) ^ 1);
            stored = stored.left(7) + QString::fromLatin1(blob.toBase64());
        }
        bool ok = true;
        QVERIFY(SecretStore::unprotect(stored, &ok).isEmpty());
        QVERIFY(!ok);
    }
};

QTEST_GUILESS_MAIN(tst_SecretStore)
#include "tst_secretstore.moc"
