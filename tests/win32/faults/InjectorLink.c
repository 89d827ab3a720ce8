/* Makes the test copy of the program import the fault injector, so that the
   loader initializes it before the program's own start-up code runs. An
   object named on the link line is linked whole, this function with it. */
__declspec(dllimport) extern int tellan_fault_injector_present;

int TellanFaultInjectorPresent(void);
int TellanFaultInjectorPresent(void) { return tellan_fault_injector_present; }
