# Read by ctest after the discovered tests. The week-long session test runs for minutes under the
# sanitizers, far longer than any other: it starts first, so the rest share the other cores while
# it runs instead of waiting behind it, and it gets a longer timeout than the default.
set_tests_properties("DaysSession.AWeekIsReproducibleAndTheCalendarPaysEveryDay" PROPERTIES COST 100000 TIMEOUT 1200)
