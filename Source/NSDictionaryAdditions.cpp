#include "NSDictionaryAdditions.h"

#include "NSDateAdditions.h"
#include "NSStringAdditions.h"

#include "Platform/Array.h"
#include "Platform/Dictionary.h"

namespace {

bool isPreviewMode(const QString &mode)
{
    return mode == QLatin1String("preview") || mode == QLatin1String("masterStyle");
}

QString withClosingSlash(const QString &text)
{
    if (text.isEmpty() || text.endsWith(u'/')) {
        return text;
    }
    return text + u'/';
}

void storePublishedAddresses(Dictionary &receiver, const Dictionary &params)
{
    const DictionaryPtr general = receiver.dictionary(QStringLiteral("general"));
    if (!general) {
        return;
    }
    const QString mode = params.string(QStringLiteral("mode"));
    const QString site =
        isPreviewMode(mode) ? QString() : withClosingSlash(params.string(QStringLiteral("base")));
    QString location;
    QString name;
    if (mode == QLatin1String("export") || mode == QLatin1String("publish")) {
        location = withClosingSlash(params.string(QStringLiteral("location")));
        name = params.string(QStringLiteral("name"));
    }
    const QString page = percentEscaped(site + location + name);
    general->setValue(site, QStringLiteral("siteURL"));
    general->setValue(page, QStringLiteral("pageURL"));
    general->setValue(page + QStringLiteral("?checklist"), QStringLiteral("checklistURL"));
}

void moveIdToID(Dictionary &record)
{
    if (record.contains(QStringLiteral("id"))) {
        const Value id = record.value(QStringLiteral("id"));
        record.removeValue(QStringLiteral("id"));
        record.setValue(id, QStringLiteral("ID"));
    }
}

void publishCosts(const Array &costs)
{
    for (const Value &item : costs) {
        const DictionaryPtr cost = item.toDictionary();
        if (!cost) {
            continue;
        }
        const Value update = cost->value(QStringLiteral("couponUpdate"));
        if (update.isDate()) {
            cost->setValue(descriptionSQLDateTimeFormat(update.toDate()), QStringLiteral("couponUpdate"));
        }
        if (cost->contains(QStringLiteral("couponCode"))) {
            cost->setValue(md5Hex(cost->string(QStringLiteral("couponCode"))), QStringLiteral("couponCode"));
        }
    }
}

void publishBlacklist(const Array &blacklist)
{
    for (const Value &item : blacklist) {
        if (const DictionaryPtr entry = item.toDictionary()) {
            entry->removeValue(QStringLiteral("notes"));
        }
    }
}

// An enabled date limit is published as its day; a disabled one is dropped with its flag.
void publishDateLimit(Dictionary &option, const QString &dateKey)
{
    const QString flagKey = dateKey + QStringLiteral("Enabled");
    const Value date = option.value(dateKey);
    if (!option.value(flagKey).toBool()) {
        option.removeValue(dateKey);
    } else if (date.isDate()) {
        option.setValue(descriptionSQLDateFormat(date.toDate()), dateKey);
    }
    option.removeValue(flagKey);
}

ArrayPtr publishOptionSets(const Array &sets)
{
    ArrayPtr kept = Array::create();
    for (const Value &item : sets) {
        const DictionaryPtr set = item.toDictionary();
        if (!set || set->value(QStringLiteral("exportEnabled")) != Value(true)) {
            continue;
        }
        set->removeValue(QStringLiteral("exportEnabled"));
        const Value options = set->value(QStringLiteral("optionSetOptions"));
        set->removeValue(QStringLiteral("optionSetOptions"));
        set->setValue(options, QStringLiteral("options"));
        if (const ArrayPtr list = options.toArray()) {
            for (const Value &optionItem : *list) {
                const DictionaryPtr option = optionItem.toDictionary();
                if (!option) {
                    continue;
                }
                moveIdToID(*option);
                publishDateLimit(*option, QStringLiteral("minDate"));
                publishDateLimit(*option, QStringLiteral("maxDate"));
                if (const ArrayPtr values = option->array(QStringLiteral("values"))) {
                    for (const Value &valueItem : *values) {
                        if (const DictionaryPtr value = valueItem.toDictionary()) {
                            moveIdToID(*value);
                        }
                    }
                }
            }
        }
        kept->append(set);
    }
    return kept;
}

void trimDisclaimer(Dictionary &cart)
{
    const Value disclaimer = cart.value(QStringLiteral("disclaimerContent"));
    if (!disclaimer.isString()) {
        return;
    }
    QString text = disclaimer.toString();
    if (text.startsWith(QLatin1String("<p>"))) {
        text.remove(0, 3);
    }
    text = stringByRemovingSuffix(text, QStringLiteral("</p>"));
    cart.setValue(text, QStringLiteral("disclaimerContent"));
}

} // namespace

DictionaryPtr JSONcopy(Dictionary &receiver, const DictionaryPtr &params)
{
    if (params && receiver.contains(QStringLiteral("general")) &&
        receiver.contains(QStringLiteral("email"))) {
        storePublishedAddresses(receiver, *params);
    }

    const DictionaryPtr copy = receiver.deepCopy();
    moveIdToID(*copy);
    if (const ArrayPtr costs = copy->array(QStringLiteral("costs"))) {
        publishCosts(*costs);
    }
    if (const ArrayPtr blacklist = copy->array(QStringLiteral("blacklist"))) {
        publishBlacklist(*blacklist);
    }
    if (const ArrayPtr sets = copy->array(QStringLiteral("optionSets"))) {
        copy->setValue(publishOptionSets(*sets), QStringLiteral("optionSets"));
    }
    if (const DictionaryPtr cart = copy->dictionary(QStringLiteral("cart"))) {
        trimDisclaimer(*cart);
    }
    return copy;
}
