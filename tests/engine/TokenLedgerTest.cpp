#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include "TamsoMac/Core/MacAccountManager.h"
#include "TamsoMac/Core/TokenLedger.h"
#include "TamsoMac/Helpers/JsonCoding.h"
#include "TestEnvironment.h"
#include "platform/SharedInstances.h"
#include "platform/UserDefaults.h"

using TxType = MacTokenTransaction::TxType;

namespace {

const QString kKey = QStringLiteral("TamsoMac_TokenLedger");

QJsonObject storedEntry(int amount)
{
    MacTokenTransaction entry;
    entry.id = QUuid::createUuid();
    entry.date = JsonCoding::decodeDate(800000000 + amount);
    entry.amount = amount;
    entry.description = QStringLiteral("Entry %1").arg(amount);
    entry.category = QStringLiteral("test");
    entry.type = TxType::earned;
    return entry.toJson();
}

QJsonObject with(QJsonObject object, const char *key, const QJsonValue &value)
{
    if (value.isUndefined())
        object.remove(QLatin1String(key));
    else
        object.insert(QLatin1String(key), value);
    return object;
}

} // namespace

class TokenLedgerTest : public TamsoTest
{
protected:
    void store(const QJsonArray &entries)
    {
        UserDefaults::standard()->set(kKey, QJsonDocument(entries).toJson(QJsonDocument::Compact));
    }
    QJsonArray stored()
    {
        return QJsonDocument::fromJson(UserDefaults::standard()->data(kKey).value_or(QByteArray())).array();
    }
    TokenLedger *restart()
    {
        resetSharedInstancesForTesting();
        return TokenLedger::shared();
    }
    // What unreadable ledgers were kept as, beside the defaults file.
    QStringList asideFiles() const
    {
        const QDir folder = QFileInfo(UserDefaults::standardFilePath()).dir();
        QStringList paths;
        for (const QString &name : folder.entryList({kKey + QStringLiteral(".corrupt-*")}, QDir::Files))
            paths.append(folder.filePath(name));
        return paths;
    }
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(TokenLedgerTest, TransactionTypesReadOnlyTheirFourNames)
{
    for (const TxType type : {TxType::earned, TxType::spent, TxType::bonus, TxType::refund})
        EXPECT_EQ(MacTokenTransaction::txTypeFromRawValue(MacTokenTransaction::rawValue(type)), type);
    EXPECT_EQ(MacTokenTransaction::rawValue(TxType::refund), QStringLiteral("refund"));
    EXPECT_FALSE(MacTokenTransaction::txTypeFromRawValue(QStringLiteral("Earned")).has_value());
    EXPECT_FALSE(MacTokenTransaction::txTypeFromRawValue(QStringLiteral("gift")).has_value());
}

TEST_F(TokenLedgerTest, TransactionReadsByItsRules)
{
    const QJsonObject full = with(storedEntry(5), "uid", QStringLiteral("user-1"));
    struct Case
    {
        const char *name;
        QJsonObject json;
        bool readable;
    };
    const Case cases[] = {
        {"complete", full, true},
        {"without the account", with(full, "uid", QJsonValue::Undefined), true},
        {"with a null account", with(full, "uid", QJsonValue::Null), true},
        {"with an unknown key", with(full, "note", 1), true},
        {"without id", with(full, "id", QJsonValue::Undefined), false},
        {"without date", with(full, "date", QJsonValue::Undefined), false},
        {"amount as text", with(full, "amount", QStringLiteral("5")), false},
        {"fractional amount", with(full, "amount", 5.5), false},
        {"without category", with(full, "category", QJsonValue::Undefined), false},
        {"unknown type", with(full, "type", QStringLiteral("gift")), false},
        {"account as number", with(full, "uid", 3), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MacTokenTransaction::fromJson(c.json).has_value(), c.readable);
    }
    const auto read = MacTokenTransaction::fromJson(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->toJson(), full);
    EXPECT_FALSE(MacTokenTransaction::fromJson(with(full, "uid", QJsonValue::Null))->uid.has_value());
}

TEST_F(TokenLedgerTest, RecordsCarryTheLinkedAccountOnlyWhileLinked)
{
    TokenLedger *ledger = TokenLedger::shared();
    QSignalSpy changed(ledger, &TokenLedger::transactionsChanged);
    ledger->record(0, QStringLiteral("Nothing"), QStringLiteral("hardBlock"), TxType::spent);
    EXPECT_TRUE(ledger->transactions().isEmpty());
    EXPECT_EQ(changed.size(), 0);
    EXPECT_FALSE(UserDefaults::standard()->contains(kKey)) << "an amount of 0 stores nothing";

    ledger->record(-200, QStringLiteral("Hard Block commitment"), QStringLiteral("hardBlock"), TxType::spent);
    MacAccountManager::shared()->setLinkedUidForTesting(QStringLiteral("user-7"));
    ledger->record(300, QStringLiteral("Hard Block reward"), QStringLiteral("hardBlock"), TxType::earned);
    EXPECT_EQ(changed.size(), 2);

    const QJsonArray json = stored();
    ASSERT_EQ(json.size(), 2);
    EXPECT_FALSE(json.at(0).toObject().contains(QStringLiteral("uid")));
    EXPECT_EQ(json.at(1).toObject().value(QStringLiteral("uid")).toString(), QStringLiteral("user-7"));
    EXPECT_EQ(json.at(0).toObject().value(QStringLiteral("amount")).toInteger(), -200);
    EXPECT_EQ(json.at(0).toObject().value(QStringLiteral("date")).toDouble(), JsonCoding::encodeDate(clock().now()));

    const QList<MacTokenTransaction> before = ledger->transactions();
    EXPECT_FALSE(before.at(0).uid.has_value());
    EXPECT_EQ(before.at(1).uid, QStringLiteral("user-7"));
    EXPECT_EQ(before.at(1).description, QStringLiteral("Hard Block reward"));
    EXPECT_EQ(restart()->transactions(), before);
}

TEST_F(TokenLedgerTest, TheCapDropsTheOldestEntries)
{
    QJsonArray full;
    for (int i = 1; i <= 1000; ++i)
        full.append(storedEntry(i));
    store(full);
    TokenLedger *ledger = restart();
    ASSERT_EQ(ledger->transactions().size(), 1000);

    for (int i = 1001; i <= 1005; ++i)
        ledger->record(i, QStringLiteral("Entry %1").arg(i), QStringLiteral("test"), TxType::earned);
    ASSERT_EQ(ledger->transactions().size(), 1000);
    EXPECT_EQ(ledger->transactions().first().amount, 6);
    EXPECT_EQ(ledger->transactions().last().amount, 1005);
    for (qsizetype i = 1; i < 1000; ++i)
        ASSERT_EQ(ledger->transactions().at(i).amount, ledger->transactions().at(i - 1).amount + 1);
    EXPECT_EQ(stored().size(), 1000);
    EXPECT_EQ(stored().first().toObject().value(QStringLiteral("amount")).toInteger(), 6);
}

TEST_F(TokenLedgerTest, AnUnreadableStoredEntryIsSkippedAndTheOthersKept)
{
    store({storedEntry(1), with(storedEntry(2), "type", QStringLiteral("gift")), QJsonValue(7),
           with(storedEntry(3), "uid", QJsonValue::Null)});
    TokenLedger *ledger = restart();
    ASSERT_EQ(ledger->transactions().size(), 2);
    EXPECT_EQ(ledger->transactions().at(0).amount, 1);
    EXPECT_EQ(ledger->transactions().at(1).amount, 3);
    EXPECT_FALSE(ledger->transactions().at(1).uid.has_value());
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: Skipped unreadable token ledger entry 1")));
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: Skipped unreadable token ledger entry 2")));

    // The entries that could not be read are not lost with the next booking: the whole stored ledger
    // is kept as it was, and the readable part goes on.
    const QStringList aside = asideFiles();
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(logged(QStringLiteral("TamsoMac: Token ledger read in part; kept the readable entries, the stored "
                                      "ledger kept as ")
                       + aside.first()));
    EXPECT_EQ(QJsonDocument::fromJson(readFile(aside.first())).array().size(), 4);
    EXPECT_EQ(stored().size(), 2);
    EXPECT_EQ(restart()->transactions().size(), 2);
    EXPECT_EQ(asideFiles().size(), 1);
}

TEST_F(TokenLedgerTest, AnUnreadableStoredLedgerIsKeptAsideAndTheHistoryStartsEmpty)
{
    struct Case
    {
        const char *name;
        // Stored through the defaults, or as it stands in their file when not a value.
        QVariant value;
        QByteArray inFile;
        QByteArray keptAs;
        const char *found;
    };
    const Case cases[] = {
        {"garbage", QByteArray("\x01garbage"), {}, QByteArray("\x01garbage"), "data of 8 bytes"},
        {"truncated JSON", QByteArray(R"([{"id":"4B0E)"), {}, QByteArray(R"([{"id":"4B0E)"), "data of 12 bytes"},
        {"a text", QStringLiteral("[]"), {}, R"({"string":"[]"})", "the text \"[]\""},
        {"an integer", 5, {}, R"({"int":5})", "the integer 5"},
        {"a value of a kind this version cannot read",
         {},
         R"({"data":5})",
         R"({"data":5})",
         "a value this version cannot read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &file : asideFiles())
            QFile::remove(file);
        if (c.inFile.isEmpty()) {
            UserDefaults::standard()->set(kKey, c.value);
        } else {
            UserDefaults::standard()->remove(kKey);
            resetSharedInstancesForTesting();
            QFile file(UserDefaults::standardFilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{\"" + kKey.toUtf8() + "\":" + c.inFile + "}");
        }
        TokenLedger *ledger = restart();
        EXPECT_TRUE(ledger->transactions().isEmpty());
        EXPECT_TRUE(ledger->wasStored());

        const QStringList aside = asideFiles();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readFile(aside.first()), c.keptAs);
        EXPECT_EQ(QFile::permissions(aside.first()) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << "the user's alone";
        EXPECT_TRUE(logged(QStringLiteral("TamsoMac: Refused stored TamsoMac_TokenLedger (")
                           + QString::fromUtf8(c.found)
                           + QStringLiteral("); kept an empty history, the stored ledger kept as ") + aside.first()))
            << logLines().join(u'\n').toStdString();
        EXPECT_EQ(UserDefaults::standard()->data(kKey), QByteArray("[]"));

        ledger->record(7, QStringLiteral("Daily claim"), QStringLiteral("tamso"), TxType::earned);
        EXPECT_EQ(stored().size(), 1);
        EXPECT_EQ(restart()->transactions().size(), 1);
        EXPECT_EQ(asideFiles(), aside) << "kept once, never written over";
        EXPECT_EQ(readFile(aside.first()), c.keptAs);
    }
}
