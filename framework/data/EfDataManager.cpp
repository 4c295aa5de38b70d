/*
 * Ties one semaphore's lifetime to the manager's; a failed allocation leaves the pointer null.
 */
#include "framework/data/EfDataManager.h"

#include <new>

CEfDataManager::CEfDataManager()
    : m_pDataAccessSemaphore(new (std::nothrow) CEfSemaphore(0, 1, "DataAccessSemaphore")) {}

CEfDataManager::~CEfDataManager() {
    EfRelease(m_pDataAccessSemaphore);
}
