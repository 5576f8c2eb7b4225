create or alter procedure NAV_SZLAEXP_FOKBTOK
returns (TELNUM integer, BTOKOD char(3))
as
declare EV integer;
begin
  EV = extract(year from current_date) - 1;
  for select distinct v.TELNUM, v.BTOKOD
        from FOKVSZ v
       where v.KELTEV >= :EV
         and v.FAJKOD = 'V'
         and not exists (select 1 from HOTSYS s
                          where s.ALREND = 'FRO'
                            and s.SYSKOD in ('SZ_FOTOMB', 'SZ_HKTOMB', 'SZ_KPTOMB')
                            and s.ERTEKE = v.BTOKOD)
         and not exists (select 1 from FOKBTO b
                          where b.BTOKOD = v.BTOKOD
                            and b.PKBJEL = 'F')
       order by 1, 2
        into :TELNUM, :BTOKOD
  do
    suspend;
end!!
