/*
 * Checks that the data module's alias connects by itself from its parameters and the role password
 * in the environment. The fixture writes a database with that password to a temporary folder and
 * installs the initializer. Each test then sets the environment before it builds the module, and
 * EmpresaAtual() is the first call that needs the connection.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "host/datamodule.h"
#include "host/sharedroutines.h"
#include "hostdb/hostdb.h"
#include "platform/core/exceptions.h"

namespace {

// The alias logs in by itself only when no host session is attached: then the role,
// the session's formats and the default company are set up.
class SelfConnect : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("planta.db"));
        hostdb::DemoOptions options;
        options.seedDemo = true;
        options.rolePassword = QStringLiteral("SENHA29CARACTERESMAIUSCULAS1");
        hostdb::openFile(path, options)->close();
        hostdb::installAsInitializer();
    }
    // The environment belongs to the whole process, so a password left here would reach the tests
    // that follow.
    void TearDown() override { qunsetenv("PRELABEL_ROLE_PASSWORD"); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(SelfConnect, EnablesTheRoleAndTheDefaultCompany) {
    qputenv("PRELABEL_ROLE_PASSWORD", "SENHA29CARACTERESMAIUSCULAS1");
    TDataModule_Library dm;
    EXPECT_FALSE(dm.cxLocalizer.Active());
    dm.Database1.setParams({QStringLiteral("PATH=") + path, QStringLiteral("USER NAME=OPERADOR"),
                            QStringLiteral("DEFAULT COMPANY=2")});
    EXPECT_EQ(EmpresaAtual().toInteger(), 2);
    dm.SetEmpresa(1);
    EXPECT_EQ(EmpresaAtual().toInteger(), 1);
}

TEST_F(SelfConnect, AWrongOrMalformedPasswordFailsWithoutShowingIt) {
    for (const char* password : {"OUTRASENHA", "X' OR '1'='1"}) {
        qputenv("PRELABEL_ROLE_PASSWORD", password);
        TDataModule_Library dm;
        dm.Database1.setParams({QStringLiteral("PATH=") + path, QStringLiteral("USER NAME=OPERADOR")});
        try {
            // setParams stands outside the try block, so the login error has to come from this
            // first use of the connection.
            EmpresaAtual();
            ADD_FAILURE() << "no error for " << password;
        } catch (const platform::Exception& e) {
            EXPECT_FALSE(e.message().contains(QLatin1String(password))) << e.message().toStdString();
        }
    }
}

}  // namespace
