/*
 * Defines the interface's virtual destructor, through which runners can be deleted.
 */
#include "calc/model/CDialogRunner.h"

CDialogRunner::~CDialogRunner() = default;
