#include "host/sharedroutines.h"

#include <QSysInfo>
#include <array>
#include <map>

#include "platform/core/exceptions.h"
#include "platform/core/text.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/operatortext.h"

using platform::Variant;
using platform::db::Query;

namespace {

int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

QString storageFaultText(platform::db::StorageFault fault) {
    using platform::db::StorageFault;
    // Portuguese, Spanish, English.
    static const std::map<StorageFault, std::array<const char*, 3>> kTexts = {
        {StorageFault::DiskFull, {"o disco está cheio", "el disco está lleno", "the disk is full"}},
        {StorageFault::ReadOnly,
         {"o arquivo do banco de dados é somente leitura", "el archivo de la base de datos es de solo lectura",
          "the database file is read-only"}},
        {StorageFault::Locked,
         {"o banco de dados está bloqueado por outra sessão", "la base de datos está bloqueada por otra sesión",
          "the database is locked by another session"}},
    };
    const auto& texts = kTexts.at(fault);
    return platform::ui::operatorText(texts[0], texts[1], texts[2]);
}

}  // namespace

QString HexParaTexto(const QString& hex) {
    const qsizetype n = hex.size() / 2;
    QByteArray bytes(n, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const int high = hexDigit(hex.at(2 * i));
        const int low = hexDigit(hex.at(2 * i + 1));
        if (high < 0 || low < 0) break;
        bytes[i] = static_cast<char>(high * 16 + low);
    }
    QString text(n / 2, QChar());
    for (qsizetype i = 0; i < n / 2; ++i) {
        const auto lo = static_cast<unsigned char>(bytes.at(2 * i));
        const auto hi = static_cast<unsigned char>(bytes.at(2 * i + 1));
        text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
    }
    return text;
}

QString NomeEmpresa(double empresa) {
    if (empresa <= 0) return QStringLiteral("<Todas>");
    Query q(kDataBase);
    q.setSQLText(QStringLiteral("select RAZAO_SOCIAL NOME from KORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q.ParamByName(QStringLiteral("empresa")).setAsFloat(empresa);
    q.Open();
    if (q.IsEmpty()) return {};
    return platform::upperAscii(q.FieldByName(QStringLiteral("NOME")).AsString());
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        Query q(kDataBase);
        q.setSQL({QStringLiteral("SELECT LOGOTIPO FROM KORVA_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = KORVA.PKG_KORVA.GET_EMPRESA")});
        q.Open();
        if (q.IsEmpty() || q.FieldByName(QStringLiteral("LOGOTIPO")).IsNull()) return nullptr;
        const QByteArray bytes = q.FieldByName(QStringLiteral("LOGOTIPO")).AsString().toLatin1();
        auto image = std::make_unique<QImage>();
        if (!image->loadFromData(bytes, "BMP")) return nullptr;
        return image;
    } catch (...) {
        return nullptr;
    }
}

Variant BuscaCampo(const QString& tabela, const QString& campo, const QString& campoChave,
                   const QString& condicao, const Variant& valorChave) {
    Query q(QStringLiteral("data_base"));
    q.addSQL(QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
             QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1"));
    if (!condicao.isEmpty()) q.addSQL(QStringLiteral("AND (") + condicao + QStringLiteral(")"));
    q.ParamByName(QStringLiteral("1")).setAsString(valorChave.toText());
    q.Open();
    if (q.IsEmpty()) return Variant::null();
    return q.Fields(0).Value();
}

Variant EmpresaAtual() {
    Query q(kDataBase);
    q.setSQLText(QStringLiteral("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"));
    q.Open();
    return Variant(static_cast<int>(q.FieldByName(QStringLiteral("EMPRESA")).AsInteger()));
}

double ProximaSequencia(const QString& sequencia) {
    const QString name = sequencia.trimmed();
    try {
        Query q(kDataBase);
        q.setSQLText(QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL"));
        q.Open();
        return q.FieldByName(QStringLiteral("SEQUENCIAL")).AsFloat();
    } catch (const platform::db::DatabaseError& e) {
        // A full disk, a read-only file or a lock is no missing sequence: the plant's IT
        // must hear the real cause.
        if (e.storageFault() != platform::db::StorageFault::None) {
            throw platform::Exception(platform::ui::operatorText("Sequence %1 não pôde avançar: %2 (%3)",
                                                                 "Sequence %1 no pudo avanzar: %2 (%3)",
                                                                 "Sequence %1 could not advance: %2 (%3)")
                                          .arg(name, storageFaultText(e.storageFault()), e.message()));
        }
        throw platform::Exception(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    } catch (...) {
        throw platform::Exception(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

platform::DateTime DataHoraServidor() {
    Query q(kDataBase);
    q.setSQLText(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL"));
    q.Open();
    return q.FieldByName(QStringLiteral("Data")).AsDateTime();
}

QString NomeEstacao() {
    const QString raw = qEnvironmentVariable("ClientName");
    const QString trimmed = raw.trimmed();
    const bool useComputerName = trimmed.isEmpty() || trimmed == QLatin1String("Console") ||
                                 trimmed == QLatin1String("MS Sans Serif") || trimmed.size() < 4 ||
                                 raw.contains(QLatin1Char('?')) || raw.contains(QChar(0x00FF));
    // The computer name fits a buffer of 16 characters, terminator included.
    const QString name = useComputerName ? QSysInfo::machineHostName().left(15) : raw;
    return platform::upperAscii(name);
}

void MarcaUsoLayout(const QString& dataBaseName, double idLayout) {
    Query q(dataBaseName);
    q.setSQL({QStringLiteral(" begin "),
              QStringLiteral("   korva_ven.pkg_layout_exp.setar_data_utilizacao(:id_layout_exp); "),
              QStringLiteral(" end; ")});
    q.ParamByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    q.ExecSQL();
}

QString LeParametrosSessao() {
    Query q(QStringLiteral("data_base"));
    q.setSQLText(QStringLiteral("select * from korva.korva_session where name like '*BDE*%' order by n_value"));
    q.Open();
    QString lines;
    for (q.First(); !q.Eof(); q.Next()) {
        QString name = q.FieldByName(QStringLiteral("name")).AsString();
        name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
        lines += name + QLatin1Char('=') + q.FieldByName(QStringLiteral("c_value")).AsString() +
                 QStringLiteral("\r\n");
    }
    q.Close();
    // Deleted only once every row was read: a failed read leaves them for a retry.
    q.setSQLText(QStringLiteral("delete korva.korva_session where name like '*BDE*%'"));
    q.ExecSQL();
    return lines;
}

Variant IIf(const Variant& condicao, const Variant& verdadeiro, const Variant& falso) {
    return condicao.toBool() ? verdadeiro : falso;
}
