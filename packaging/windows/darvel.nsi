; The Windows installer of the client: scripts/windows runs makensis on it with STAGE (the folder of
; everything installed), OUTFILE and VERSION defined. Silent with /S, as the test installs it.
; A 64-bit installer (PE32+) for the 64-bit program; Unicode, so that the Arabic texts show.
Target amd64-unicode
!include "MUI2.nsh"

!define PRODUCT "دارفل"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Darvel"
; The driver the client names in its connection.
!define DRIVER "MySQL ODBC 3.51 Driver"
!define DRIVERS_KEY "SOFTWARE\ODBC\ODBCINST.INI"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Darvel"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
BrandingText "Darvel ${VERSION}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Arabic"

Function .onInit
    SetRegView 64
FunctionEnd

; The client connects through the ODBC driver registered as ${DRIVER}. Where that name is missing but
; MariaDB's Connector/ODBC is installed, its driver is registered under that name too (as the Linux
; package does); where neither is there, the pharmacist is told what to install. No driver is shipped.
Function CheckDriver
    ReadRegStr $0 HKLM "${DRIVERS_KEY}\ODBC Drivers" "${DRIVER}"
    StrCmp $0 "Installed" found
    StrCpy $2 0
    next:
        EnumRegKey $1 HKLM "${DRIVERS_KEY}" $2
        StrCmp $1 "" missing
        IntOp $2 $2 + 1
        StrCpy $3 $1 14
        StrCmp $3 "MariaDB ODBC 3" 0 next
        ReadRegStr $4 HKLM "${DRIVERS_KEY}\$1" "Driver"
        StrCmp $4 "" next
        ReadRegStr $5 HKLM "${DRIVERS_KEY}\$1" "Setup"
        WriteRegStr HKLM "${DRIVERS_KEY}\${DRIVER}" "Driver" $4
        WriteRegStr HKLM "${DRIVERS_KEY}\${DRIVER}" "Setup" $5
        WriteRegStr HKLM "${DRIVERS_KEY}\ODBC Drivers" "${DRIVER}" "Installed"
        DetailPrint "ODBC: $1 registered as ${DRIVER}"
        Goto found
    missing:
        DetailPrint "ODBC: no driver named ${DRIVER}"
        MessageBox MB_OK|MB_ICONEXCLAMATION "يحتاج دارفل الى برنامج الاتصال بقاعدة البيانات ولم يجده على هذا الجهاز.$\r$\nثبت MariaDB Connector/ODBC (نسخة 64 بت) ثم شغل برنامج تثبيت دارفل مرة اخرى،$\r$\nاو اطلب من مسؤول الشبكة تسجيل برنامج الاتصال باسم ${DRIVER}.$\r$\nسيكمل التثبيت الان، لكن دارفل لن يتصل بالسيرفر قبل ذلك." /SD IDOK
    found:
FunctionEnd

Section "Darvel"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${STAGE}\*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\Darvel.exe"
    CreateShortCut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\Darvel.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} (Darvel)"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Darvel"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Darvel.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    Call CheckDriver
SectionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

; The pharmacists' own files (settings in %APPDATA%\Darvel, exports in Documents\Darvel) and the driver
; registration, which other programs may use, stay.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    Delete "$DESKTOP\${PRODUCT}.lnk"
    RMDir /r "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
