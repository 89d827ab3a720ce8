/*
 * Reads the command line in OnInitDialog and hands the stored photo list path off when the mode is
 * "fcc", then ends the dialog. The other handlers keep the window from being shown and draw its
 * icon when it is minimised.
 */
#include "app/TELLANDlg.h"

#include "app/CommandLineInfoEx.h"
#include "framework/WinApp.h"
#include "handoff/HandOff.h"
#include "platform/Services.h"

CTELLANDlg::CTELLANDlg(CWnd* pParent) : CDialog(CTELLANDlg::IDD, pParent) {
  m_hIcon = AfxLoadIcon(IDR_MAINFRAME);
}

CTELLANDlg::~CTELLANDlg() { m_strPhotoListPath.clear(); }

BOOL CTELLANDlg::CheckCommandLine() {
  CCommandLineInfoEx info;
  AfxGetApp()->ParseCommandLine(info);
  // Any other count, zero or three alike, refuses the run before any path is stored.
  if (info.m_arrParams.size() != 2) return FALSE;
  m_strPhotoListPath = info.m_arrParams[1];
  const CString& mode = info.m_arrParams[0];
  if (mode.empty()) return FALSE;
  if (platform::CompareMultiByte(mode.c_str(), "fcc") != 0) return FALSE;
  return TRUE;
}

BOOL CTELLANDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CheckCommandLine()) handoff::HandOff(m_strPhotoListPath);
  // The dialog is ended whether or not the hand-off ran, so DoModal runs no modal loop.
  EndDialog(0);
  return 0;
}

void CTELLANDlg::OnWindowPosChanging(WINDOWPOS* lpwndpos) {
  // The template carries the visible style; no request may show the window.
  lpwndpos->flags &= ~static_cast<UINT>(SWP_SHOWWINDOW);
  Default();
}

void CTELLANDlg::OnPaint() {
  if (IsIconic()) {
    CPaintDC dc(this);
    SendMessageA(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    int cxIcon = GetSystemMetrics(SM_CXICON);
    int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    // Centres the icon, rounding up: a 33-pixel-wide client area and a 32-pixel icon give x = (33
    // - 32 + 1) / 2 = 1.
    int x = (rect.right - rect.left - cxIcon + 1) / 2;
    int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
  } else {
    CDialog::OnPaint();
  }
}

HCURSOR CTELLANDlg::OnQueryDragIcon() { return static_cast<HCURSOR>(m_hIcon); }
