// Decoding of backend answers: bodies that are not JSON and values of the
// wrong kind or shape give a JsonError with a clear message, never a crash
// or a silently wrong value.
#include "utils/errors.h"
#include "utils/json.h"

#include <QTest>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// Applies one reader to a document and gives its answer as text:
// the value, "absent" for an empty optional, or "error: <message>".
QString read(const QString &reader, const Json &value, const std::string &key)
{
    // Only JsonError is turned into text. Any other exception leaves this function, which
    // mutations() relies on to tell a refused value from a real failure.
    try {
        if (reader == u"requireInt")
            return QString::number(JsonUtil::requireInt(value, key));
        if (reader == u"optionalInt") {
            const auto result = JsonUtil::optionalInt(value, key);
            // An empty optional becomes "absent", while a field of the wrong kind has already
            // thrown, so the rows can tell the two outcomes apart.
            return result ? QString::number(*result) : u"absent"_s;
        }
        if (reader == u"requireString")
            return JsonUtil::requireString(value, key);
        if (reader == u"optionalString")
            return JsonUtil::optionalString(value, key).value_or(u"absent"_s);
        if (reader == u"requireBool")
            return JsonUtil::requireBool(value, key) ? u"true"_s : u"false"_s;
        // A missing key is no error for member(): it yields null, which textForm() writes as
        // "null".
        if (reader == u"member")
            return JsonUtil::textForm(JsonUtil::member(value, key));
        // This reader and requireObject look at the value itself, not at a field of it. The key
        // merely names the value in the error message, as in "products: expected a list, got
        // object".
        if (reader == u"requireArray")
            return QString::number(JsonUtil::requireArray(value, key).size());
        if (reader == u"requireObject")
            return QString::number(JsonUtil::requireObject(value, key).size());
    } catch (const JsonError &e) {
        return u"error: "_s + e.message();
    }
    // A misspelled reader name in a row ends here, so its comparison fails instead of passing
    // unnoticed.
    return u"unknown reader"_s;
}

// Every reader over every field the client reads, the way the models walk an
// answer: a list of objects, or an object with nested objects.
void walk(const Json &value, int depth = 0)
{
    // The fields are tried on every visited value, whether it has them or not. That makes 9 keys
    // times 6 readers, or 54 reads per value, most of which may end in an error text.
    static const char *keys[] = {"id", "name", "url", "token", "outlet", "country", "price", "vat", "detail"};
    for (const char *key : keys) {
        for (const QString &reader : {u"requireInt"_s, u"optionalInt"_s, u"requireString"_s, u"optionalString"_s,
                                      u"requireBool"_s, u"member"_s})
            (void)read(reader, value, key);
    }
    (void)JsonUtil::toPreference(value);
    (void)JsonUtil::textForm(value);
    (void)JsonUtil::dump(value);
    // Values at depths 0 to 4 are read, but those at depth 4 are not descended into. Without this
    // bound the 512-level documents of deepNesting() would repeat all reads and a full dump at
    // each level.
    if (depth > 3)
        return;
    // For an object the loop yields the member values, not the keys, so objects and lists share
    // one recursion.
    if (value.is_array() || value.is_object())
        for (const Json &element : value)
            walk(element, depth + 1);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the slot of the same name. Column names and types must match the QFETCH calls, and each row must
// stream its values in column order.
class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void parseRejects_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // An empty body has a message of its own, whereas a body of blanks counts as text that
        // failed to parse.
        QTest::newRow("empty body") << QByteArray() << u"answer is empty, expected JSON"_s;
        QTest::newRow("blanks only") << QByteArray("  \r\n ") << u"answer is not JSON"_s;
        // The line break of the body appears as a space in the quoted start. The expected text
        // stops in the middle of the quotation because the row need not fix where the excerpt is
        // cut.
        QTest::newRow("HTML error page")
            << QByteArray("<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head></html>")
            << u"answer is not JSON (starts with \"<!DOCTYPE html> <html><head><title>502"_s;
        QTest::newRow("truncated object") << QByteArray("{\"outlet\": {\"name\": \"Mar") << u"not JSON"_s;
        QTest::newRow("truncated list") << QByteArray(R"([{"id": 1}, {"id": 2})") << u"not JSON"_s;
        QTest::newRow("trailing text") << QByteArray(R"({"id": 1} extra)") << u"not JSON"_s;
        // The first document is complete and valid by itself, so this row fails if parsing stops
        // there and ignores the rest.
        QTest::newRow("two documents") << QByteArray(R"({}{})") << u"not JSON"_s;
        QTest::newRow("single quotes") << QByteArray(R"({'id': 1})") << u"not JSON"_s;
        QTest::newRow("NaN") << QByteArray(R"({"price": NaN})") << u"not JSON"_s;
        QTest::newRow("trailing comma") << QByteArray(R"([1, 2,])") << u"not JSON"_s;
        // The bytes ff and fe never occur in valid UTF-8, so the body must be refused although its
        // JSON structure is correct.
        QTest::newRow("invalid UTF-8 in text") << QByteArray("{\"name\": \"\xff\xfe\"}") << u"not JSON"_s;
        // A short body is quoted whole, which is why the closing quote and parenthesis are part of
        // the expectation here.
        QTest::newRow("plain text") << QByteArray("Unauthorized") << u"(starts with \"Unauthorized\")"_s;
    }
    void parseRejects()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        try {
            (void)JsonUtil::parse(body);
            // Reached only when parse() returned a value, that is, when it accepted a body it
            // should refuse.
            QFAIL("no error");
        } catch (const JsonError &e) {
            // A substring match lets most rows name just the part of the message that matters. On
            // failure the full message is printed.
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // The message quotes only the start of a long body.
    void longBodyMessageStaysShort()
    {
        // Six bytes of tag and 1,048,576 filler bytes: quoting the body in full would far exceed
        // the limit checked below.
        const QByteArray body = "<html>" + QByteArray(1 << 20, 'x');
        try {
            (void)JsonUtil::parse(body);
            QFAIL("no error");
        } catch (const JsonError &e) {
            QVERIFY2(e.message().size() < 120, qPrintable(e.message()));
        }
    }

    void parseAccepts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("compact");
        QTest::newRow("null") << QByteArray("null") << QByteArray("null");
        QTest::newRow("empty list") << QByteArray(" [ ] ") << QByteArray("[]");
        // "z" comes before "a" on purpose: a container that sorts its keys would swap them and
        // fail the comparison.
        QTest::newRow("keys keep their order") << QByteArray(R"({"z": 1, "a": {"y": [true, null], "b": "x"}})")
                                               << QByteArray(R"({"z":1,"a":{"y":[true,null],"b":"x"}})");
        // The body carries the six-character escapes for é and ë. The dump writes the letters
        // themselves as UTF-8 but must keep the inner quotes escaped.
        QTest::newRow("non-ASCII and escapes") << QByteArray("{\"name\": \"Caf\\u00e9 \\\"Zo\\u00eb\\\"\"}")
                                               << QByteArray("{\"name\":\"Café \\\"Zoë\\\"\"}");
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"id\": 1}") << QByteArray(R"({"id":1})");
        // 1e3 is read as a real and comes back as 1000.0. The last number is the largest signed
        // 64-bit integer; passing through a double would round it up to 9223372036854775808.
        QTest::newRow("numbers") << QByteArray(R"([0, -1, 12.5, 1e3, 9223372036854775807])")
                                 << QByteArray(R"([0,-1,12.5,1000.0,9223372036854775807])");
    }
    void parseAccepts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, compact);
        QCOMPARE(JsonUtil::dump(JsonUtil::parse(body)), compact);
    }

    void readers_data()
    {
        // clang-format off
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("result");
        // The JSON stays raw bytes so that non-ASCII text reaches the parser as UTF-8. Reader and
        // key are converted as Latin-1, so they should stay plain ASCII.
        const auto row = [](const char *name, const char *reader, const char *json, const char *key, const QString &result) {
            QTest::newRow(name) << QString::fromLatin1(reader) << QByteArray(json) << QString::fromLatin1(key) << result;
        };
        row("int", "requireInt", R"({"id": 5})", "id", u"5"_s);
        row("negative int", "requireInt", R"({"id": -9223372036854775808})", "id", u"-9223372036854775808"_s);
        row("int as text", "requireInt", R"({"id": "5"})", "id", u"error: field \"id\": expected an integer, got string"_s);
        row("int as real", "requireInt", R"({"id": 5.5})", "id", u"error: field \"id\": expected an integer, got number"_s);
        row("int as true", "requireInt", R"({"id": true})", "id", u"error: field \"id\": expected an integer, got boolean"_s);
        row("int null", "requireInt", R"({"id": null})", "id", u"error: field \"id\": expected an integer, got null"_s);
        // A missing field is reported exactly like a null one, since both are seen as null.
        row("int missing", "requireInt", R"({"ids": 5})", "id", u"error: field \"id\": expected an integer, got null"_s);
        // An expected result ending in ": " is compared as a prefix by readers(), leaving the rest
        // of the message open. This value is 2^64 - 1, which would silently become -1 if it were
        // forced into a signed 64-bit integer.
        row("int too large", "requireInt", R"({"id": 18446744073709551615})", "id", u"error: field \"id\": "_s);
        // This is 2^63, one above the largest value accepted in the row "largest int", so the two
        // rows pin the limit from both sides.
        row("int just too large", "requireInt", R"({"id": 9223372036854775808})", "id", u"error: field \"id\": "_s);
        row("optional int too large", "optionalInt", R"({"id": 9223372036854775808})", "id", u"error: field \"id\": "_s);
        row("largest int", "requireInt", R"({"id": 9223372036854775807})", "id", u"9223372036854775807"_s);
        row("large unsigned as text form", "member", R"({"id": 18446744073709551615})", "id", u"18446744073709551615"_s);
        // "answer:" instead of a field name means that the container was of the wrong kind, so no
        // field could be looked up.
        row("int of a list", "requireInt", R"([{"id": 5}])", "id", u"error: answer: expected an object, got array"_s);
        row("int of null", "requireInt", "null", "id", u"error: answer: expected an object, got null"_s);
        row("optional int missing", "optionalInt", R"({})", "id", u"absent"_s);
        row("optional int null", "optionalInt", R"({"id": null})", "id", u"absent"_s);
        // Optional covers a missing or null field only; a value of the wrong kind is still an
        // error.
        row("optional int as text", "optionalInt", R"({"id": "7"})", "id", u"error: field \"id\": expected an integer, got string"_s);
        row("text", "requireString", R"({"name": "Zoë"})", "name", u"Zoë"_s);
        row("empty text", "requireString", R"({"name": ""})", "name", u""_s);
        row("text as number", "requireString", R"({"name": 1})", "name", u"error: field \"name\": expected text, got number"_s);
        row("text as object", "requireString", R"({"name": {}})", "name", u"error: field \"name\": expected text, got object"_s);
        row("text missing", "requireString", R"({})", "name", u"error: field \"name\": expected text, got null"_s);
        row("optional text null", "optionalString", R"({"name": null})", "name", u"absent"_s);
        row("optional text as list", "optionalString", R"({"name": []})", "name", u"error: field \"name\": expected text, got array"_s);
        row("bool", "requireBool", R"({"ok": false})", "ok", u"false"_s);
        row("bool as text", "requireBool", R"({"ok": "true"})", "ok", u"error: field \"ok\": expected true or false, got string"_s);
        row("bool as number", "requireBool", R"({"ok": 1})", "ok", u"error: field \"ok\": expected true or false, got number"_s);
        row("member missing is null", "member", R"({"a": 1})", "b", u"null"_s);
        row("member of a list", "member", R"([])", "b", u"error: answer: expected an object, got array"_s);
        row("list", "requireArray", R"([1, 2])", "products", u"2"_s);
        row("list that is an object", "requireArray", R"({"detail": "x"})", "products", u"error: products: expected a list, got object"_s);
        row("object", "requireObject", R"({"a": 1})", "settings", u"1"_s);
        row("object that is text", "requireObject", R"("x")", "settings", u"error: settings: expected an object, got string"_s);
        // clang-format on
    }
    void readers()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QString, result);
        // Parsing happens outside read(), so a row with malformed JSON cannot pass as the error
        // expected from a reader.
        const QString actual = read(reader, JsonUtil::parse(json), key.toStdString());
        if (result.endsWith(u": "_s))
            QVERIFY2(actual.startsWith(result), qPrintable(actual));
        else
            QCOMPARE(actual, result);
    }

    // A nested field whose parent is missing or of the wrong kind.
    void nestedMissing_data()
    {
        // clang-format off
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");
        QTest::newRow("present") << QByteArray(R"({"outlet": {"country": {"currency_code": "AED"}}})") << u"AED"_s;
        QTest::newRow("inner missing") << QByteArray(R"({"outlet": {"country": {}}})")
                                       << u"error: field \"currency_code\": expected text, got null"_s;
        // member() gives null for the missing "country", and requireString() then refuses null as
        // a container. The message therefore speaks of the answer and not of "currency_code".
        QTest::newRow("middle missing") << QByteArray(R"({"outlet": {}})")
                                        << u"error: answer: expected an object, got null"_s;
        QTest::newRow("middle is a list") << QByteArray(R"({"outlet": {"country": []}})")
                                          << u"error: answer: expected an object, got array"_s;
        // Here the second member() call already fails, because the null "outlet" is no object to
        // look into.
        QTest::newRow("outer null") << QByteArray(R"({"outlet": null})")
                                    << u"error: answer: expected an object, got null"_s;
        // clang-format on
    }
    void nestedMissing()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, result);
        const Json answer = JsonUtil::parse(json);
        QString actual;
        try {
            actual = JsonUtil::requireString(JsonUtil::member(JsonUtil::member(answer, "outlet"), "country"),
                                             "currency_code");
        } catch (const JsonError &e) {
            actual = u"error: "_s + e.message();
        }
        QCOMPARE(actual, result);
    }

    // Values from answers handed to the preference store: text stays text,
    // everything else is refused by the store.
    void toPreference_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isText");
        QTest::newRow("text") << QByteArray(R"("AED")") << true;
        // Empty text must still give a QVariant that holds a QString, not an invalid one.
        QTest::newRow("empty text") << QByteArray(R"("")") << true;
        QTest::newRow("integer") << QByteArray("7") << false;
        QTest::newRow("real") << QByteArray("7.5") << false;
        QTest::newRow("bool") << QByteArray("true") << false;
        QTest::newRow("null") << QByteArray("null") << false;
        QTest::newRow("list") << QByteArray(R"(["a"])") << false;
        QTest::newRow("object") << QByteArray(R"({"a": "b"})") << false;
    }
    void toPreference()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isText);
        const QVariant value = JsonUtil::toPreference(JsonUtil::parse(json));
        // Only the type is checked: a row with false requires that the result is not a QString,
        // whatever else it holds.
        QCOMPARE(value.typeId() == QMetaType::QString, isText);
    }

    // Answers nest a few levels; absurd nesting is refused before it can
    // overflow the stack of whoever copies or writes the value.
    void deepNesting_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("100") << 100 << true;
        QTest::newRow("512") << 512 << true;
        // Together with 512 this row fixes the exact limit: 512 levels pass and 513 are refused.
        QTest::newRow("513") << 513 << false;
        QTest::newRow("1 000 000") << 1000000 << false;
    }
    void deepNesting()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        // Lists and objects are both tried, so that neither kind of bracket escapes the count.
        for (const bool lists : {true, false}) {
            QByteArray body;
            for (int i = 0; i < depth; ++i)
                body += lists ? QByteArray("[") : QByteArray("{\"a\":");
            // With depth 2 the body is [[1]] for lists and {"a":{"a":1}} for objects. The
            // innermost number adds no level.
            body += "1" + QByteArray(depth, lists ? ']' : '}');
            try {
                const Json value = JsonUtil::parse(body);
                // Getting past parse() is right only for the accepted depths; the handler below
                // checks the reverse.
                QVERIFY(accepted);
                walk(value);
                QCOMPARE(JsonUtil::dump(value), body.replace("\": ", "\":"));
            } catch (const JsonError &e) {
                QVERIFY2(!accepted, qPrintable(e.message()));
                QCOMPARE(e.message(), u"answer nests deeper than 512 levels"_s);
            }
            // The same body inside an HTTP error: one nested too deeply must leave decodedBody()
            // empty, and as this call is outside the try block, no JsonError is expected from it.
            const HttpError error(500, body, u"HTTP 500"_s);
            QCOMPARE(error.decodedBody().has_value(), accepted);
        }
    }

    // Brackets inside text do not count as nesting.
    void bracketsInTextAreText()
    {
        // Each run of 2000 brackets exceeds the 512 levels. The escaped quote between them must
        // not be taken for the end of the text, or the second run would count as nesting.
        const QByteArray text = QByteArray(2000, '[') + "\\\"" + QByteArray(2000, '{');
        const Json value = JsonUtil::parse("{\"note\": \"" + text + "\"}");
        // 2000 + 1 + 2000 characters, as the escaped quote decodes to a single one.
        QCOMPARE(JsonUtil::requireString(value, "note").size(), 4001);
    }

    // Random mutations of real answers, fixed seed: every outcome is a value
    // or a JsonError.
    void mutations()
    {
        const QList<QByteArray> corpus = {
            R"({"token": "9944b09199c62bcf9418ad846dd0e4bbdfc6ee4b"})",
            R"([{"id": 1, "name": "Marina", "address": "Dubai"}, {"id": 2, "name": "Mall", "address": null}])",
            R"({"outlet": {"name": "Marina", "address": "Dubai", "country": {"currency_code": "AED"}},)"
            R"( "logo": "media/logo.png", "default_opening_time": "08:00:00", "footer_for_invoice": "Thanks"})",
            R"([{"id": 5, "name": "Pizza", "price": "12.50", "vat": 5.0, "group": {"id": 3}, "image": null}])",
            R"({"detail": "Invalid token."})",
            R"({"url": "pos.example.com", "name": "ACME"})",
            "<html><body>502</body></html>",
        };
        // Punctuation, digits and the letters of true, false and null keep many edits close to
        // valid JSON, where they reach deeper than random bytes.
        const QByteArray alphabet = "{}[]:,\"\\ 0123456789.eE+-truefalsnl";
        // The generator's sequence is fixed by the C++ standard, but that of
        // uniform_int_distribution is not, so another standard library may produce other bodies
        // from the same seed.
        std::mt19937 random(20240611);
        // Gives 0 to n - 1, so n must be at least 1.
        auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        int parsed = 0;
        for (int round = 0; round < 6000; ++round) {
            QByteArray body = corpus[pick(int(corpus.size()))];
            const int edits = 1 + pick(4);
            // An edit can empty the body, and pick(0) would then have an invalid range, so the
            // loop stops early.
            for (int e = 0; e < edits && !body.isEmpty(); ++e) {
                const int at = pick(int(body.size()));
                switch (pick(6)) {
                case 0:
                    body[at] = char(pick(256));
                    break;
                case 1:
                    body.insert(at, alphabet[pick(int(alphabet.size()))]);
                    break;
                case 2:
                    body.remove(at, 1 + pick(8));
                    break;
                case 3:
                    body.truncate(at);
                    break;
                case 4:
                    // Repeats up to 16 bytes of the body elsewhere, which can produce doubled keys
                    // or brackets. mid() shortens a range that runs past the end.
                    body.insert(at, body.mid(pick(int(body.size())), 1 + pick(16)));
                    break;
                case 5:
                    body[at] = alphabet[pick(int(alphabet.size()))];
                    break;
                }
            }
            try {
                const Json value = JsonUtil::parse(body);
                ++parsed;
                // Walking inside the try block puts the readers and writers under the same rule as
                // the parser.
                walk(value);
            } catch (const JsonError &) {
            } catch (const std::exception &e) {
                // The body is printed in hex because it may hold unprintable bytes, and so the
                // exact input can be rebuilt.
                QFAIL(qPrintable(
                    u"%1 for body %2"_s.arg(QString::fromUtf8(e.what()), QString::fromLatin1(body.toHex()))));
            }
        }
        // If no mutated body parsed, walk() never ran and the loop proved little, so at least one
        // must get through.
        QVERIFY(parsed > 0);
    }
};

// No window or GUI platform is needed, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
