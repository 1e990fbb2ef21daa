#include "cloud/SecretStore.h"

#include "cloud/KeychainSecretStore.h"

namespace {

std::shared_ptr<SecretStore> &testStore()
{
    static std::shared_ptr<SecretStore> store;
    return store;
}

} // namespace

std::shared_ptr<SecretStore> SecretStore::createDefault()
{
    if (testStore())
        return testStore();
    return std::make_shared<KeychainSecretStore>();
}

void SecretStore::setDefaultForTesting(std::shared_ptr<SecretStore> store)
{
    testStore() = std::move(store);
}
