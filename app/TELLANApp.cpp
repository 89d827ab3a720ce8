/*
 * Runs the hidden dialog modally, with m_pMainWnd pointing at it only while it exists, and returns
 * FALSE once it has ended.
 */
#include "app/TELLANApp.h"

#include "app/TELLANDlg.h"
#include "framework/Dialog.h"

CTELLANApp theApp;

CTELLANApp::CTELLANApp() = default;

CTELLANApp::~CTELLANApp() = default;

BOOL CTELLANApp::InitInstance() {
  InitCommonControls();
  CWinApp::InitInstance();
  AfxEnableControlContainer();

  CTELLANDlg dlg;
  m_pMainWnd = &dlg;
  dlg.DoModal();
  // The window is gone once DoModal returns.
  m_pMainWnd = nullptr;
  return FALSE;
}
