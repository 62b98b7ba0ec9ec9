/*
 * Runs texts through the parser and compares its rows, field names and stop report with expected
 * values. One table of hand-written cases pins rows and names, another pins where a parse stops.
 * Rows and expectations are both turned into a QMap first, so the order of columns does not count
 * in those comparisons. Further tests cover line numbers, repeated parses, lifetime, lookup and
 * refused separators, and the last sets the parser against LiteralCSVReader on random texts.
 */
#include "Source/Import/ZNTVantoryCSVParser.h"

#include "LiteralCSVReader.h"

#include "Platform/Log.h"
#include "Platform/ValueTransformer.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Fields = std::vector<std::pair<QString, QString>>;

// One entry of the table. When givesRows is false the parse must return no list at all, which is
// not the same as an empty list, and rows is not looked at. fieldNames is what the parser reports
// after the parse, so it holds generated names such as FIELD_3 too.
struct ParseCase {
    const char *what;
    QString text;
    QString separator;
    bool hasHeader;
    QStringList givenNames;
    bool givesRows;
    std::vector<Fields> rows;
    QStringList fieldNames;
};

// The row as seen through its keys and lookups, so repeated names are resolved by value().
QMap<QString, QString> rowMap(const ZNTVantoryCSVRow &row)
{
    QMap<QString, QString> map;
    for (const QString &key : row.keys())
        map.insert(key, row.value(key));
    return map;
}

QMap<QString, QString> expectedMap(const Fields &fields)
{
    QMap<QString, QString> map;
    // insert() replaces an entry with the same key, so a later pair wins here as well.
    for (const auto &[key, value] : fields)
        map.insert(key, value);
    return map;
}

QString u(const char *utf8)
{
    // Byte escapes become characters here: C2 85 turns into the single character U+0085, E2 80 A8
    // into U+2028.
    return QString::fromUtf8(utf8);
}

const QString comma = QStringLiteral(",");

// Some literals are cut after a hexadecimal escape, because the escape would swallow hexadecimal
// digits that follow it: \x0B1 would be read as one number.
std::vector<ParseCase> parseCases()
{
    // Two cases need a search that goes back after a partial match. With abab in abaababx, the try
    // at index 0 fails at index 3 and the match begins at that same index, so the fields are aba
    // and x. With ::; in x:::;y, the try at index 1 fails at index 3 and the match begins at index
    // 2, inside the failed one; skipping past it would lose the separator and give a single field.
    return {
        {"empty text", "", comma, false, {}, false, {}, {}},
        {"empty text under a header", "", comma, true, {}, false, {}, {""}},
        {"header alone", "a,b", comma, true, {}, false, {}, {"a", "b"}},
        {"header alone with line breaks", "a,b\r\n\n", comma, true, {}, false, {}, {"a", "b"}},
        {"leading line break without header", "\n1,2", comma, false, {}, false, {}, {}},
        {"leading line break under a header names the empty column",
         "\n1\n2",
         comma,
         true,
         {},
         true,
         {{{"", "1"}}, {{"", "2"}}},
         {""}},
        {"CR LF, LF, CR and blank lines separate rows alike; trailing breaks add nothing",
         "a,b\r\n1,2\n3,4\r5,6\n\n\r\n7,8\n\n",
         comma,
         true,
         {},
         true,
         {{{"a", "1"}, {"b", "2"}},
          {{"a", "3"}, {"b", "4"}},
          {{"a", "5"}, {"b", "6"}},
          {{"a", "7"}, {"b", "8"}}},
         {"a", "b"}},
        {"every newline character ends a line",
         u("a\x0B"
           "1\x0C"
           "2\xC2\x85"
           "3\xE2\x80\xA8"
           "4\xE2\x80\xA9"
           "5"),
         comma,
         true,
         {},
         true,
         {{{"a", "1"}}, {{"a", "2"}}, {{"a", "3"}}, {{"a", "4"}}, {{"a", "5"}}},
         {"a"}},
        {"extra columns get FIELD names; a short line has only its own fields",
         "a,b\n1,2,3\n4",
         comma,
         true,
         {},
         true,
         {{{"a", "1"}, {"b", "2"}, {"FIELD_3", "3"}}, {{"a", "4"}}},
         {"a", "b", "FIELD_3"}},
        {"a repeated name keeps the later field",
         "a,a\n1,2\n3",
         comma,
         true,
         {},
         true,
         {{{"a", "2"}}, {{"a", "3"}}},
         {"a", "a"}},
        {"separators at the start, the end and in a row give empty fields",
         "a,b,c\n,x,\n,,",
         comma,
         true,
         {},
         true,
         {{{"a", ""}, {"b", "x"}, {"c", ""}}, {{"a", ""}, {"b", ""}, {"c", ""}}},
         {"a", "b", "c"}},
        {"quoted fields hold quotes, separators and line breaks exactly",
         "a,b\n\"\",\"\"\"\"\n\"x,y\",\"l1\r\nl2\n\nl3\"\n\"say \"\"hi\"\"!\",\"end\"\"\"",
         comma,
         true,
         {},
         true,
         {{{"a", ""}, {"b", "\""}},
          {{"a", "x,y"}, {"b", "l1\r\nl2\n\nl3"}},
          {{"a", "say \"hi\"!"}, {"b", "end\""}}},
         {"a", "b"}},
        {"quoted header names",
         "\"n,1\",\"n\"\"2\"\n1,2",
         comma,
         true,
         {},
         true,
         {{{"n,1", "1"}, {"n\"2", "2"}}},
         {"n,1", "n\"2"}},
        {"white space is data",
         "a , b\n 1 , 2 ",
         comma,
         true,
         {},
         true,
         {{{"a ", " 1 "}, {" b", " 2 "}}},
         {"a ", " b"}},
        {"a quote inside unquoted text ends the parse after that row's earlier fields",
         "a,b,c\n1,x\"y,z\n2,3",
         comma,
         true,
         {},
         true,
         {{{"a", "1"}, {"b", "x"}}},
         {"a", "b", "c"}},
        {"text after a closing quote ends the parse",
         "a,b\n1,2\n\"q\"x,3\n4,5",
         comma,
         true,
         {},
         true,
         {{{"a", "1"}, {"b", "2"}}, {{"a", "q"}}},
         {"a", "b"}},
        {"an unclosed quote reads as an empty field and ends the parse",
         "a,b\n1,\"open\n2,3",
         comma,
         true,
         {},
         true,
         {{{"a", "1"}, {"b", ""}}},
         {"a", "b"}},
        {"an unclosed quote as the first field",
         "a\n\"open, \"\" x",
         comma,
         true,
         {},
         true,
         {{{"a", ""}}},
         {"a"}},
        {"a two-character separator: a single colon is text",
         "a::b\nx:y::z:\n::\n\"p::q\"::r",
         "::",
         true,
         {},
         true,
         {{{"a", "x:y"}, {"b", "z:"}}, {{"a", ""}, {"b", ""}}, {{"a", "p::q"}, {"b", "r"}}},
         {"a", "b"}},
        {"three colons: the first two are the separator",
         "x:::y",
         "::",
         false,
         {"a", "b"},
         true,
         {{{"a", "x"}, {"b", ":y"}}},
         {"a", "b"}},
        {"a separator whose prefix repeats is found at its first place",
         "abaababx",
         "abab",
         false,
         {},
         true,
         {{{"FIELD_1", "aba"}, {"FIELD_2", "x"}}},
         {"FIELD_1", "FIELD_2"}},
        {"a separator that starts inside a partial one",
         "x:::;y",
         "::;",
         false,
         {},
         true,
         {{{"FIELD_1", "x:"}, {"FIELD_2", "y"}}},
         {"FIELD_1", "FIELD_2"}},
        {"a separator outside the BMP",
         u("1\xF0\x9F\x98\x80"
           "2"),
         u("\xF0\x9F\x98\x80"),
         false,
         {},
         true,
         {{{"FIELD_1", "1"}, {"FIELD_2", "2"}}},
         {"FIELD_1", "FIELD_2"}},
        {"given names name the first columns without a header",
         "1;2;3\n4",
         ";",
         false,
         {"x"},
         true,
         {{{"x", "1"}, {"FIELD_2", "2"}, {"FIELD_3", "3"}}, {{"x", "4"}}},
         {"x", "FIELD_2", "FIELD_3"}},
        {"a tab separator and non-ASCII text",
         u("Größe\tPreis\n\xC3\xA9t\xC3\xA9\t12,5"),
         "\t",
         true,
         {},
         true,
         {{{u("Größe"), u("été")}, {"Preis", "12,5"}}},
         {u("Größe"), "Preis"}},
    };
}

} // namespace

TEST(CSVParser, ParsesTheTableOfCases)
{
    for (const ParseCase &c : parseCases()) {
        SCOPED_TRACE(c.what);
        ZNTVantoryCSVParser parser(c.text, c.separator, c.hasHeader, c.givenNames);
        const auto rows = parser.arrayOfParsedRows();
        ASSERT_EQ(rows.has_value(), c.givesRows);
        if (rows) {
            // The sizes must agree before the loop indexes the rows by the expected count.
            ASSERT_EQ(rows->size(), qsizetype(c.rows.size()));
            for (size_t i = 0; i < c.rows.size(); ++i)
                EXPECT_EQ(rowMap(rows->at(qsizetype(i))), expectedMap(c.rows[i])) << "row " << i;
        }
        // Read after the parse, as a row wider than the header adds names: a,b over 1,2,3 ends as
        // a, b, FIELD_3. The names are checked even where there are no rows.
        EXPECT_EQ(parser.fieldNames(), c.fieldNames);
    }
}

TEST(CSVParser, SaysWhereAndWhyItStopped)
{
    using Reason = ZNTVantoryCSVParser::StopReason;
    struct Case {
        const char *what;
        QString text;
        bool hasHeader;
        Reason reason;
        qsizetype line;
        // Columns start at 1 and count QChars, so a character outside the BMP takes two places. In
        // the last case the emoji fills columns 1 and 2, and the quote after 12 is at column 11.
        qsizetype column;
        // The number of the text's last line. A break at the very end does not open another line,
        // so four lines that each end in a break give 4.
        qsizetype lastLine;
        // -1 stands for no list at all, as after a bad quote in the header. A row cut short by the
        // stop is counted.
        qsizetype rows;
    };
    const Case cases[] = {
        {"the whole text", "a,b\n1,2\n3,4\n", true, Reason::None, 0, 0, 0, 2},
        {"a header alone", "a,b", true, Reason::None, 0, 0, 0, -1},
        {"a quote in an unquoted field", "a,b\n1,2\n3,12\" monitor\n5,6\n", true, Reason::StrayQuote, 3, 5, 4,
         2},
        {"text after a closing quote, CR LF lines", "a\r\n\"x\"y\r\n2\r\n", true, Reason::TextAfterQuote, 2,
         4, 3, 1},
        {"an unclosed quote after a quoted field over two lines", "a,b\n\"one\ntwo\",1\n2,\"open\n3,4\n5,6",
         true, Reason::UnclosedQuote, 4, 3, 6, 2},
        {"an unclosed quote in the header", "a,\"b\n1,2", true, Reason::UnclosedQuote, 1, 3, 2, -1},
        {"a stray quote in the header", "a\"b\n1\n", true, Reason::StrayQuote, 1, 2, 2, -1},
        {"a leading line break without a header", "\r\r1,2", false, Reason::LeadingLineBreak, 1, 1, 3, -1},
        // Columns count characters, the amounts bytes of the file.
        {"a quote after letters of two bytes and one of four",
         u("a\n\xF0\x9F\x98\x80 caf\xC3\xA9 12\" \xC3\xA9\n"), true, Reason::StrayQuote, 2, 11, 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZNTVantoryCSVParser parser(c.text, ",", c.hasHeader, {});
        const auto rows = parser.arrayOfParsedRows();
        EXPECT_EQ(rows ? rows->size() : -1, c.rows);
        const ZNTVantoryCSVParser::Stop &stop = parser.stop();
        EXPECT_EQ(stop.reason, c.reason);
        EXPECT_EQ(stop.stoppedEarly(), c.reason != Reason::None);
        // Without an early stop the position is not compared, so the zeros in the table say
        // nothing about it.
        if (!stop.stoppedEarly())
            continue;
        EXPECT_EQ(stop.line, c.line);
        EXPECT_EQ(stop.column, c.column);
        EXPECT_EQ(stop.lastLine, c.lastLine);
        // Both amounts are UTF-8 bytes, while stop.offset is an index into the QString. The last
        // case has 16 QChars but 20 bytes, so mixing the two units would show.
        EXPECT_EQ(stop.totalBytes, c.text.toUtf8().size());
        EXPECT_EQ(stop.unreadBytes, c.text.mid(stop.offset).toUtf8().size());
    }
}

TEST(CSVParser, RowsKnowTheFileLineTheyStartOn)
{
    ZNTVantoryCSVParser parser("a,b\r\n1,\"two\r\nlines\"\n\n\r2,\"x\ny\nz\"\r\n3,3", ",", true, {});
    const auto rows = parser.arrayOfParsedRows();
    ASSERT_TRUE(rows);
    QList<qsizetype> lines;
    for (const ZNTVantoryCSVRow &row : *rows)
        lines << row.lineNumber();
    EXPECT_EQ(lines, (QList<qsizetype>{2, 6, 9}));
    EXPECT_FALSE(parser.stop().stoppedEarly());
}

// Parsing again must start from the beginning and must not add the name FIELD_3 a second time.
// takeParsedRows() comes last because it may give up the text: a second take returns no list.
TEST(CSVParser, SecondParseGivesTheSameRows)
{
    ZNTVantoryCSVParser parser("a,b\n1,2,3\n\"x\"\"\",y", ",", true, {});
    const auto first = parser.arrayOfParsedRows();
    const auto second = parser.arrayOfParsedRows();
    // The rows may take the text only once.
    const auto taken = parser.takeParsedRows();
    ASSERT_TRUE(first && second && taken);
    ASSERT_EQ(first->size(), 2);
    ASSERT_EQ(second->size(), 2);
    ASSERT_EQ(taken->size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rowMap(first->at(i)), rowMap(second->at(i)));
        EXPECT_EQ(rowMap(first->at(i)), rowMap(taken->at(i)));
    }
    // The field is written "x""" in the text: the outer quotes delimit it and the doubled pair
    // stands for one, which leaves x and a quote.
    EXPECT_EQ(rowMap(first->at(1)).value("a"), "x\"");
    EXPECT_EQ(parser.fieldNames(), QStringList({"a", "b", "FIELD_3"}));
    EXPECT_FALSE(parser.takeParsedRows());
}

TEST(CSVParser, RowsOutliveTheirParser)
{
    std::optional<QList<ZNTVantoryCSVRow>> rows;
    {
        QString text = QStringLiteral("a\n\"x\"\"y\"\nplain");
        ZNTVantoryCSVParser parser(text, ",", true, {});
        rows = parser.arrayOfParsedRows();
        // Overwriting the characters exposes a parser or row that merely points into the caller's
        // string. QString is implicitly shared, so a holder of its own copy keeps the old text
        // when fill() detaches.
        text.fill(QLatin1Char('z'));
    }
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(rows->at(0).value("a"), "x\"y");
    EXPECT_EQ(rows->at(1).value("a"), "plain");
}

// The data line is a single separator, so it has two fields, both empty; c is in the header but
// has no field in this row. An empty field gives an empty, non-null string, a missing one a null
// string, and contains() follows the row rather than the header.
TEST(CSVParser, RowLookupDistinguishesMissingFromEmpty)
{
    ZNTVantoryCSVParser parser("a,b,c\n,\n", ",", true, {});
    const auto rows = parser.arrayOfParsedRows();
    ASSERT_TRUE(rows);
    const ZNTVantoryCSVRow &row = rows->at(0);
    EXPECT_TRUE(row.contains("a"));
    EXPECT_FALSE(row.value("a").isNull());
    EXPECT_TRUE(row.value("a").isEmpty());
    EXPECT_FALSE(row.contains("c"));
    EXPECT_TRUE(row.value("c").isNull());
    EXPECT_FALSE(row.contains("nope"));
    EXPECT_EQ(row.keys(), QStringList({"a", "b"}));
    EXPECT_EQ(row.count(), 2);
}

TEST(CSVParser, RejectsSeparatorsThatCannotBeRead)
{
    // A forbidden character is refused at any place in the separator, not just at its start, as
    // ,\" and ;\r show. U+2028 and U+0085 count as newline characters, just as they end lines in
    // the table of cases.
    const QString bad[] = {"", "\"", ",\"", "a\nb", ";\r", u("\xE2\x80\xA8"), u("\xC2\x85")};
    for (const QString &separator : bad) {
        Log::startCapture();
        try {
            ZNTVantoryCSVParser parser("a", separator, false, {});
            ADD_FAILURE() << "accepted " << separator.toStdString();
        } catch (const InternalInconsistencyException &e) {
            EXPECT_EQ(e.reason(), "CSV separator string must not be empty and must not contain the double "
                                  "quote character or newline characters.");
        }
        const QStringList lines = Log::capturedLines();
        Log::stopCapture();
        // Checked after stopCapture(), because a failing ASSERT returns at once and would
        // otherwise leave the capture running.
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().contains("Source/Import/ZNTVantoryCSVParser"));
    }
    for (const char *separator : {",", "::", "\t", " ", "|"})
        EXPECT_NO_THROW(ZNTVantoryCSVParser("a", separator, false, {}));
}

TEST(CSVParser, AgreesWithTheLiteralGrammarOnRandomTexts)
{
    // Small alphabets make every rule meet every other: quotes, partial separators, runs.
    const QString alphabet = QString::fromUtf8("a::;,\"\"\n\r \xC3\xA9\xE2\x80\xA8");
    // Several of these begin with a colon, which the alphabet holds twice, so partial matches come
    // up often.
    const QString separators[] = {",", ";", "::", ":;", "::;", "a:a", QString::fromUtf8("\xC3\xA9")};
    // A fixed seed, and % rather than a standard distribution, whose results may differ between
    // libraries, give the same texts on each run.
    std::mt19937 random(4180);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = int(random() % 40);
        for (int j = 0; j < length; ++j)
            text.append(alphabet.at(qsizetype(random() % alphabet.size())));
        const QString &separator = separators[random() % std::size(separators)];
        const bool hasHeader = random() % 2;
        // About one text in three gets a name for its first column, with or without a header, so
        // given names meet both settings.
        const QStringList given = random() % 3 == 0 ? QStringList{"g"} : QStringList{};

        ZNTVantoryCSVParser parser(text, separator, hasHeader, given);
        LiteralCSVReader literal(text, separator, hasHeader, given);
        // Half the texts are read as the import reads them: the rows take the reader's text
        // and undo doubled quotes in the text still being read.
        const auto rows = i % 2 ? parser.takeParsedRows() : parser.arrayOfParsedRows();
        const auto expected = literal.parse();
        SCOPED_TRACE(text.toStdString() + " | " + separator.toStdString());
        ASSERT_EQ(rows.has_value(), expected.has_value());
        if (rows) {
            ASSERT_EQ(rows->size(), expected->size());
            for (qsizetype r = 0; r < rows->size(); ++r)
                ASSERT_EQ(rowMap(rows->at(r)), expected->at(r)) << "row " << r;
        }
        // Both sides have parsed by now, which matters because wide rows add names.
        ASSERT_EQ(parser.fieldNames(), literal.fieldNames());
    }
}
