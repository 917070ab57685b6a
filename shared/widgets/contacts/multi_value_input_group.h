#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::widgets {

// The rows of a multi-valued contact field being edited, one value a row;
// never without a row.
class MultiValueInputGroup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Setting them replaces the rows.
    Q_PROPERTY(QStringList initialValues READ rows WRITE setInitialValues NOTIFY rowsChanged)
    Q_PROPERTY(bool isAddress READ isAddress WRITE setIsAddress NOTIFY kindChanged)
    Q_PROPERTY(bool isPhone READ isPhone WRITE setIsPhone NOTIFY kindChanged)
    Q_PROPERTY(QStringList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowCountChanged)

public:
    explicit MultiValueInputGroup(QObject* parent = nullptr);
    MultiValueInputGroup(const QStringList& initialValues, bool isAddress, bool isPhone = false,
                         QObject* parent = nullptr);

    const QStringList& rows() const { return rows_; }
    int rowCount() const { return int(rows_.size()); }
    void setInitialValues(const QStringList& values);
    bool isAddress() const { return isAddress_; }
    void setIsAddress(bool isAddress);
    bool isPhone() const { return isPhone_; }
    void setIsPhone(bool isPhone);

    Q_INVOKABLE void setRowText(int index, const QString& text);
    Q_INVOKABLE void addRow();
    // With one row left, clears it instead.
    Q_INVOKABLE void removeRowAt(int index);
    Q_INVOKABLE QString joinedValue() const;
    // Fills the rows from the stored field while none has text yet.
    Q_INVOKABLE void populateIfEmpty(const QString& stored);
    Q_INVOKABLE bool hasAnyNonEmpty() const;

Q_SIGNALS:
    void rowsChanged();
    void rowCountChanged();
    void kindChanged();

private:
    void replaceRows(QStringList rows);

    QStringList rows_{QString()};
    bool isAddress_ = false;
    bool isPhone_ = false;
};

} // namespace tessaly::widgets
