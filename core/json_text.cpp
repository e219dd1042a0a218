/*
 * Turns a Value into a JSON value, and a JSON value into compact text.
 */
#include "core/json_text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

namespace hydrolark {

QJsonValue JsonValueOf(const Value& v) {
    if (v.isOverflow()) {
        return QStringLiteral("Overflow");
    }
    return v.isNumeric() ? QJsonValue(v.number()) : QJsonValue(QJsonValue::Null);
}

QByteArray JsonText(const QJsonValue& v) {
    // QJsonDocument holds only an array or object at its top, so the value is wrapped and the
    // brackets cut off: [2.5] becomes 2.5.
    const QByteArray array = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

}  // namespace hydrolark
