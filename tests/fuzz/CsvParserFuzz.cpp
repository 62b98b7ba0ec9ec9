// Fuzzes the CSV reader: any text with a few separators, with and without a header, must
// parse without crashing, agree with the literal rule-by-rule reader and name every field
// of every row by one of the reader's field names.

#include "Source/Import/ZNTVantoryCSVParser.h"

#include "FuzzCheck.h"
#include "LiteralCSVReader.h"

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    static const QString separators[] = {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("::")};
    for (const QString &separator : separators) {
        for (const bool hasHeader : {true, false}) {
            ZNTVantoryCSVParser parser(text, separator, hasHeader, {});
            const auto rows = parser.arrayOfParsedRows();
            const QStringList &names = parser.fieldNames();
            if (rows) {
                check(!rows->isEmpty(), "a parse that gives rows gives at least one");
                for (const ZNTVantoryCSVRow &row : *rows) {
                    check(row.fieldCount() <= names.size(), "no row has more fields than names");
                    for (const QString &key : row.keys()) {
                        check(names.contains(key), "every key is a field name");
                        check(!row.value(key).isNull(), "every key has a text");
                    }
                }
            }
            // The literal reader is slow on long texts; short ones are where the cases are.
            if (size <= 4096) {
                LiteralCSVReader literal(text, separator, hasHeader, {});
                const auto expected = literal.parse();
                check(rows.has_value() == expected.has_value(), "same rows as the literal reader");
                if (rows) {
                    check(rows->size() == expected->size(), "same number of rows as the literal reader");
                    for (qsizetype i = 0; i < rows->size(); ++i) {
                        const ZNTVantoryCSVRow &row = rows->at(i);
                        check(row.toMap() == expected->at(i), "same fields as the literal reader");
                        check(row.count() == expected->at(i).size(), "same keys as the literal reader");
                        for (const QString &key : row.keys())
                            check(row.value(key) == expected->at(i).value(key),
                                  "same lookups as the literal reader");
                    }
                }
                check(names == literal.fieldNames(), "same field names as the literal reader");
            }
        }
    }
    return 0;
}
